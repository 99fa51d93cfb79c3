/*
 * Reduces a camera's volumes to one set of numbers. Volumes that are disabled, weightless, without
 * a profile or outside the layer's mask are filtered out; the rest are sorted by priority and
 * blended one after another over the defaults. Nothing is kept between calls, so changes to a
 * volume show at the next evaluation.
 */
#include "engine/render/PostProcessValues.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Vignette.h"

#include <algorithm>

namespace engine {

PostProcessValues PostProcessValues::Evaluate(const Camera& camera,
                                              const std::vector<PostProcessVolume*>& volumes) {
    PostProcessValues out;
    const auto* layer = camera.GetComponent<PostProcessLayer>();
    if (!camera.renderPostProcessing || !layer || !layer->isActiveAndEnabled())
        return out;
    std::vector<PostProcessVolume*> sorted;
    for (PostProcessVolume* v : volumes)
        if (v && v->isActiveAndEnabled() && v->profile && v->weight > 0.f &&
            (layer->volumeLayer & (1 << (v->gameObject().layer() & 31))) != 0)
            sorted.push_back(v);
    // Higher priorities blend last and so weigh most; the stable sort keeps volumes of equal
    // priority in the caller's order.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const PostProcessVolume* a, const PostProcessVolume* b) { return a->priority < b->priority; });
    // This is set even when no volume passed the filter; the values then stay at their defaults.
    out.active = true;
    for (const PostProcessVolume* v : sorted) {
        const float w = Mathf::Clamp01(v->weight);
        if (const auto* vig = v->profile->GetSetting<Vignette>(); vig && vig->enabled) {
            // Each volume pulls the running result towards its own value. An intensity of 0.4 at
            // weight 1 followed by 0.8 at weight 0.5 gives 0.4, then 0.6.
            out.vignetteIntensity = Mathf::Lerp(out.vignetteIntensity, Mathf::Clamp01(vig->intensity), w);
            out.vignetteSmoothness =
                Mathf::Lerp(out.vignetteSmoothness, Mathf::Clamp(vig->smoothness, 0.01f, 1.f), w);
        }
        if (const auto* cg = v->profile->GetSetting<ColorGrading>(); cg && cg->enabled) {
            out.contrast = Mathf::Lerp(out.contrast, Mathf::Clamp(cg->contrast, -100.f, 100.f), w);
            out.saturation = Mathf::Lerp(out.saturation, Mathf::Clamp(cg->saturation, -100.f, 100.f), w);
            out.postExposure = Mathf::Lerp(out.postExposure, cg->postExposure, w);
        }
    }
    return out;
}

} // namespace engine
