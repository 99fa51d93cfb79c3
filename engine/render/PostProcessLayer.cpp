/*
 * Declares volumeLayer, the mask that PostProcessValues::Evaluate tests each volume's layer
 * against.
 */
#include "engine/render/PostProcessLayer.h"

#include "engine/assets/Reflection.h"

namespace engine {

void PostProcessLayer::Register(TypeRegistry& r) {
    r.Component<PostProcessLayer>("PostProcessLayer").Field("volumeLayer", &PostProcessLayer::volumeLayer);
}

} // namespace engine
