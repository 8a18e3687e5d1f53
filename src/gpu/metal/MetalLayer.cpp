/*
 * Hands out up to three textures in rotation, made on demand, and remembers the one presented
 * last. A drawable reports back through a plain pointer, so the layer must outlive it.
 */
#include "gpu/metal/MetalLayer.h"

#include "gpu/metal/Device.h"
#include "gpu/metal/Texture.h"

namespace rodozidi::mtl {

void Drawable::present()
{
    if (m_layer) m_layer->presented(m_texture);
    m_layer = nullptr; // a drawable is presented once
}

void MetalLayer::setDrawableSize(Size size)
{
    if (size.width == m_drawableSize.width && size.height == m_drawableSize.height) return;
    m_drawableSize = size;
    // The last presented texture is kept, but lastDrawable() rejects it while its size differs.
    m_pool.clear();
    m_nextInPool = 0;
}

std::shared_ptr<Drawable> MetalLayer::nextDrawable()
{
    if (!device || m_drawableSize.width <= 0 || m_drawableSize.height <= 0) return nullptr;
    if (m_pool.size() < 3) {
        TextureDescriptor d = TextureDescriptor::texture2D(pixelFormat, m_drawableSize.width, m_drawableSize.height, false);
        d.usage = TextureUsageRenderTarget | TextureUsageShaderRead;
        auto texture = device->newTexture(d);
        if (!texture) return nullptr;
        texture->label = "Drawable";
        m_pool.push_back(texture);
    }
    auto texture = m_pool[m_nextInPool % m_pool.size()];
    // The pool grows in step with this index: calls use slots 0, 1, 2, then 0 again. A failed
    // allocation returns earlier and leaves it unmoved.
    m_nextInPool = (m_nextInPool + 1) % 3;
    return std::make_shared<Drawable>(texture, this);
}

std::shared_ptr<Drawable> MetalLayer::lastDrawable()
{
    if (!m_lastPresented || m_lastPresented->width() != m_drawableSize.width
        || m_lastPresented->height() != m_drawableSize.height)
        return nullptr;
    return std::make_shared<Drawable>(m_lastPresented, this);
}

void MetalLayer::presented(const std::shared_ptr<Texture>& texture)
{
    // Stored before the handler runs, so the handler already sees the new texture and count.
    m_lastPresented = texture;
    ++m_presentCount;
    if (presentHandler) presentHandler(texture);
}

} // namespace rodozidi::mtl
