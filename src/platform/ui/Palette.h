#pragma once

#include <glm/vec4.hpp>

// The colours of every screen, so that the title, the menus, the course and the dialog read as one game.
namespace engine::palette {

// Night blue, from the deepest (the bands beside the design rectangle) to the cards and rows on it.
inline constexpr glm::vec4 kNight{0.035f, 0.055f, 0.13f, 1.0f};
inline constexpr glm::vec4 kDusk{0.11f, 0.18f, 0.34f, 1.0f};
inline constexpr glm::vec4 kCard{0.075f, 0.11f, 0.22f, 1.0f};
inline constexpr glm::vec4 kRow{0.13f, 0.18f, 0.32f, 1.0f};
// Under an open menu, over the whole window.
inline constexpr glm::vec4 kDim{0.0f, 0.01f, 0.04f, 0.62f};

// Buttons: light by default, the one to press first in the accent, the one that destroys in red.
inline constexpr glm::vec4 kButton{0.94f, 0.95f, 0.98f, 1.0f};
inline constexpr glm::vec4 kAccent{1.0f, 0.80f, 0.24f, 1.0f};
inline constexpr glm::vec4 kCalm{0.40f, 0.80f, 0.66f, 1.0f};
inline constexpr glm::vec4 kDanger{0.86f, 0.27f, 0.25f, 1.0f};

// Text: ink on light buttons, paper on the night colours, the accent for times and values.
inline constexpr glm::vec4 kInk{0.06f, 0.08f, 0.16f, 1.0f};
inline constexpr glm::vec4 kPaper{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kMuted{0.70f, 0.76f, 0.88f, 1.0f};
// Around light text, so that it reads over a bright sky or floor as well as on the night colours.
inline constexpr glm::vec4 kOutline{0.02f, 0.03f, 0.08f, 0.85f};

}  // namespace engine::palette
