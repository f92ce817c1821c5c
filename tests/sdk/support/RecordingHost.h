/*
 * Each override packs its method name and arguments into a Call and passes it to record(), which
 * appends it to one shared list. Tests read that list directly when the order between methods
 * matters, or through callsOf() for a single method. Traffic the other way goes through
 * sendMessage(), which hands the text to the base class's postMessage().
 */
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "sdk/QzAndroidHost.h"

// Stands in for the Android host application, which cannot run here: it
// keeps every call with its arguments, in order, answers getLocalConfig with
// localConfig, and sends messages back as the host would.
class RecordingHost : public QzAndroidHost {
public:
    using Argument = std::variant<int, float, std::string>;
    struct Call {
        std::string method;
        std::vector<Argument> args;
        // Arguments are equal only if they hold the same type as well as the same value, so an
        // expected int 3 does not match a recorded float 3.0f.
        bool operator==(const Call&) const = default;
    };

    // Must be set before start-up asks for it, since getLocalConfig() returns whatever it holds at
    // that moment.
    std::string localConfig;
    std::vector<Call> calls;

    // The calls of one method, in order.
    std::vector<Call> callsOf(const std::string& method) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.method == method) out.push_back(c);
        return out;
    }

    void sendMessage(std::string method, std::string text) {
        postMessage(std::move(method), std::move(text));
    }

    std::string getLocalConfig() override {
        // The query is recorded too, so it takes a place in calls beside the commands.
        record("getLocalConfig", {});
        return localConfig;
    }
    void showBanner(const std::string& p) override { record("showBanner", {p}); }
    void hideBanner(const std::string& u) override { record("hideBanner", {u}); }
    void showInterstitial() override { record("showInterstitial", {}); }
    void showFullScreenVideo() override { record("showFullScreenVideo", {}); }
    void showVideo() override { record("showVideo", {}); }
    void showNativeIcon(const std::string& p) override { record("showNativeIcon", {p}); }
    void hideNativeIcon() override { record("hideNativeIcon", {}); }
    void eventLevel(int level, const std::string& status) override { record("eventLevel", {level, status}); }
    // Both overloads are recorded under the same name; three arguments instead of two tell this
    // one apart.
    void eventLevel(int level, const std::string& status, const std::string& gameName) override {
        record("eventLevel", {level, status, gameName});
    }
    void eventWithName(const std::string& name) override { record("eventWithName", {name}); }
    void eventWithNameAndstringValue(const std::string& name, const std::string& value) override {
        record("eventWithNameAndstringValue", {name, value});
    }
    void eventWithNameAndIntValue(const std::string& name, float value) override {
        // The value stays a float despite the method's name, so compare it with a float such as
        // 3.0f.
        record("eventWithNameAndIntValue", {name, value});
    }
    void eventWithNameAndJsonValue(const std::string& name, const std::string& value) override {
        record("eventWithNameAndJsonValue", {name, value});
    }
    void showNativeMoreGame() override { record("showNativeMoreGame", {}); }
    void showPrivacyAgreement() override { record("showPrivacyAgreement", {}); }
    void vibrateShort() override { record("vibrateShort", {}); }
    void vibrateLong() override { record("vibrateLong", {}); }
    void gameExit() override { record("gameExit", {}); }
    void showRealNameAuthPanel(const std::string& u) override { record("showRealNameAuthPanel", {u}); }

private:
    // Takes its arguments by value, so a recorded call keeps its own strings after the caller's
    // are gone.
    void record(std::string method, std::vector<Argument> args) {
        calls.push_back({std::move(method), std::move(args)});
    }
};
