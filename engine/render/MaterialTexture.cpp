/*
 * Registers the serialised fields of a texture slot; renderTexture is not among them, so render
 * targets are bound at run time.
 */
#include "engine/render/MaterialTexture.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Texture2D.h"

namespace engine {

void MaterialTexture::Register(TypeRegistry& r) {
    r.Record<MaterialTexture>("MaterialTexture")
        .Field("texture", &MaterialTexture::texture)
        .Field("offset", &MaterialTexture::offset)
        .Field("scale", &MaterialTexture::scale);
}

} // namespace engine
