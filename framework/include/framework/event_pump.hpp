// The event pump: hands out SDL's pending events one at a time. Obtained from the
// context; hand each event to Context::process_event before acting on it.
#pragma once

#include <SDL.h>
#include <optional>

namespace framework {

class EventPump {
public:
    // The next pending event, or none when the queue is empty.
    std::optional<SDL_Event> poll();

private:
    friend class Context;
    EventPump() = default;
};

} // namespace framework
