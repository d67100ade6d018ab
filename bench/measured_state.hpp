// Wraps a game state for the whole-frame benchmark: update goes straight through,
// draw goes through a TimedRenderer so that every present reaches the frame clock.
// The clock lives outside the state, which the frame loop moves around.
#pragma once

#include "dovask/renderer.hpp"
#include "dovask/simulation.hpp"
#include "frame_clock.hpp"
#include "timed_renderer.hpp"

#include <utility>

namespace bench {

template <class Inner>
class MeasuredState {
public:
    MeasuredState(Inner inner, FrameClock& clock) : inner_(std::move(inner)), clock_(&clock) {}

    template <dovask::FrameInputs Ctx>
    void update(Ctx& ctx) {
        inner_.update(ctx);
    }

    template <dovask::BaseRenderer R>
    void draw(R& base) const {
        TimedRenderer<R> timed(base, *clock_);
        inner_.draw(timed);
    }

private:
    Inner inner_;
    FrameClock* clock_;
};

} // namespace bench
