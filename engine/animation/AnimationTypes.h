#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetTraits.h"

namespace engine {

class TypeRegistry;

// Registers Animator (its "controller" is the resource path of an animator controller) and the
// legacy Animation component (its "clips" are resource paths of clips; "clip" names the default
// one), with their enums, so documents can name them.
void RegisterAnimationTypes(TypeRegistry& registry);

// Animator controllers load from "<path>.controller.json" and legacy clips from "<path>.anim.json"
// (formats in AnimatorController.h and AnimationClip.h). Elements the readers leave out are logged
// naming the file; a file that is unusable as a whole fails the load. Include this header wherever
// either type is loaded through Resources.
template <> struct AssetTraits<AnimatorController> { static const AssetKind& Kind(); };
template <> struct AssetTraits<const AnimatorController> : AssetTraits<AnimatorController> {};
template <> struct AssetTraits<AnimationClip> { static const AssetKind& Kind(); };
template <> struct AssetTraits<const AnimationClip> : AssetTraits<AnimationClip> {};

} // namespace engine
