/*
 * Keeps a chain of handlers for each event name and calls it on Emit. Adding or removing works on
 * a copy that then takes the chain's place, and an entry goes away with its last handler, which is
 * what HasEvent relies on.
 */
#include "core/EventMgr.h"

#include <algorithm>

void EventMgr::AddListener(std::string_view event_name, event_handler h) {
    auto entry = dic.find(event_name);
    if (entry == dic.end()) {
        dic.emplace(std::string(event_name), std::make_shared<const Chain>(Chain{std::move(h)}));
        return;
    }
    auto grown = std::make_shared<Chain>(*entry->second);
    grown->push_back(std::move(h));
    entry->second = std::move(grown);
}

void EventMgr::RemoveListener(std::string_view event_name, const event_handler& h) {
    auto entry = dic.find(event_name);
    if (entry == dic.end()) return;
    const Chain& chain = *entry->second;
    auto last = std::find(chain.rbegin(), chain.rend(), h);
    if (last == chain.rend()) return;
    if (chain.size() == 1) {
        dic.erase(entry);
        return;
    }
    auto shrunk = std::make_shared<Chain>(chain);
    // Turns the reverse position into an index: with three handlers and the match at index 1, the
    // distance is 2, and 2 - 1 gives 1.
    shrunk->erase(shrunk->begin() + (std::distance(last, chain.rend()) - 1));
    entry->second = std::move(shrunk);
}

void EventMgr::Emit(std::string_view event_name, const EventData& udata) {
    auto entry = dic.find(event_name);
    if (entry == dic.end()) return;
    // Handlers may remove this very entry while we run.
    const std::shared_ptr<const Chain> snapshot = entry->second;
    // Copied because a handler may erase the entry that owns this text.
    const std::string name = entry->first;
    // Each receiver is checked just before its call, so one lost to an earlier handler is skipped.
    for (const event_handler& h : *snapshot)
        if (h.receiverAlive()) h(name, udata);
}

void EventMgr::Clear_Event_handler() { dic.clear(); }

bool EventMgr::HasEvent(std::string_view event_name) const { return dic.find(event_name) != dic.end(); }
