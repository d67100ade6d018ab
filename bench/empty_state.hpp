// The floor of the whole-frame benchmark: a state that updates nothing and whose
// draw only clears the view (in the game's ground colour) and presents.
#pragma once

#include "dovask/renderer.hpp"
#include "dovask/simulation.hpp"
#include "tovrin/colors.hpp"

namespace bench {

struct EmptyState {
    template <dovask::FrameInputs Ctx>
    void update(Ctx&) {}

    template <dovask::BaseRenderer R>
    void draw(R& base) const {
        base.clear(tovrin::PaletteColor::PaleGreen);
        base.present();
    }
};

} // namespace bench
