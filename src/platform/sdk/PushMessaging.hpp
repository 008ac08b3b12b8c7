#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The push-messaging service as the game sees it: a registration token and incoming messages.
// Nothing reaches this machine from outside; tests and tools deliver events by hand.
class PushMessaging {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& from)>;

    static void onTokenReceived(TokenHandler h) { tokenHandlers().push_back(std::move(h)); }
    static void onMessageReceived(MessageHandler h) { messageHandlers().push_back(std::move(h)); }
    static void clear() {
        tokenHandlers().clear();
        messageHandlers().clear();
    }
    static void deliverToken(const std::string& token) {
        for (auto& h : tokenHandlers()) h(token);
    }
    static void deliverMessage(const std::string& from) {
        for (auto& h : messageHandlers()) h(from);
    }

private:
    static std::vector<TokenHandler>& tokenHandlers() {
        static std::vector<TokenHandler> v;
        return v;
    }
    static std::vector<MessageHandler>& messageHandlers() {
        static std::vector<MessageHandler> v;
        return v;
    }
};

// Install attribution: the game only connects; the simulated service counts the connections.
class Attribution {
public:
    static void connect() { ++connections_; }
    static int connections() { return connections_; }
    static void reset() { connections_ = 0; }

private:
    static inline int connections_ = 0;
};

}  // namespace engine
