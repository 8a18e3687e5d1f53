// Named notifications on the main thread: observers by owner, posted in the
// order they were added. Observers may add or remove observers while called.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rodozidi {

// The device turned; the notification's object is a DeviceOrientation.
inline const char* const kOrientationDidChangeNotification = "OrientationDidChangeNotification";

class NotificationCenter {
public:
    using Handler = std::function<void(const std::any& object)>;

    static NotificationCenter& defaultCenter();

    void addObserver(const void* owner, const std::string& name, Handler handler);
    // All of the owner's observers, or those of one name.
    void removeObserver(const void* owner, const std::string& name = {});
    void post(const std::string& name, const std::any& object = {});

private:
    struct Observer {
        const void* owner;
        std::string name;
        Handler handler;
        std::uint64_t id;
    };
    std::vector<Observer> m_observers;
    std::uint64_t m_nextId { 1 };
};

} // namespace rodozidi
