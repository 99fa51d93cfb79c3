#pragma once

#include "engine/services/SimulatedMediation.h"

namespace engine {

// The mediation SDK on a desktop: a house network that always fills after a second, keeps each
// video on screen for a 5 s countdown (or until its close button, CloseAd) and pays a small
// revenue; every step is logged. A window draws showing() as a full-screen overlay with the
// countdown and a close button, and the banner as a strip at the bottom.
class DesktopMediation final : public SimulatedMediation {
public:
    DesktopMediation();
};

} // namespace engine
