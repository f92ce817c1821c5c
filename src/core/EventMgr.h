#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonComponent.h"
#include "core/event_handler.h"

// The game's global event bus: handlers registered under an event name are
// called, in the order they were registered, whenever that name is raised.
// Main thread only.
class EventMgr : public SingletonComponent<EventMgr> {
public:
    // Appends h to the chain of event_name; the same handler may be added more
    // than once and is then called once per registration.
    void AddListener(std::string_view event_name, event_handler h);
    // Removes the last registration of h under event_name, if any.
    void RemoveListener(std::string_view event_name, const event_handler& h);
    // Calls the chain of event_name as it stood when the call began.
    void Emit(std::string_view event_name, const EventData& udata = {});
    void Clear_Event_handler();

    // True while at least one handler is registered under event_name.
    bool HasEvent(std::string_view event_name) const;

private:
    // Chains are replaced, never changed in place, so an emit in progress
    // keeps calling the chain it started with.
    using Chain = std::vector<event_handler>;
    std::map<std::string, std::shared_ptr<const Chain>, std::less<>> dic;
};
