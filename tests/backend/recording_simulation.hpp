// A small game state for frame-loop tests: each update records what the update
// context answered and pushes the next frame's scripted events; each draw is
// counted. The log lives outside the state, since draw may not change the state.
#pragma once

#include "dovask/backend/framework_backend.hpp"
#include "sdl_events.hpp"

#include <functional>
#include <string>
#include <vector>

namespace dovask::testing {

struct FrameLog {
    std::vector<ControllerState> keyboards; // controller_state(0) of each update
    std::vector<std::vector<ControllerId>> controllers;
    std::vector<float> delta_times;
    std::string calls; // "u" per update, "d" per draw, in order
};

struct RecordingSimulation {
    FrameLog* log = nullptr;
    // Events pushed during the update of frame i, for frame i + 1 to poll.
    std::vector<std::vector<SDL_Event>> next_frames;
    // Called in each update after the recording, with the frame's index.
    std::function<void(backend::UpdateContext&, int)> on_update;
    int updates = 0; // the state's own data, counted on from its starting value

    void update(backend::UpdateContext& context) {
        const std::size_t frame = log->keyboards.size();
        log->calls += "u";
        log->keyboards.push_back(context.controller_state(0));
        log->controllers.push_back(context.controllers());
        log->delta_times.push_back(context.delta_time());
        if (frame < next_frames.size()) {
            push_events(next_frames[frame]);
        }
        if (on_update) {
            on_update(context, static_cast<int>(frame));
        }
        ++updates;
    }

    void draw(backend::DrawContext&) const { log->calls += "d"; }
};

static_assert(Simulation<RecordingSimulation, backend::UpdateContext, backend::DrawContext>);

} // namespace dovask::testing
