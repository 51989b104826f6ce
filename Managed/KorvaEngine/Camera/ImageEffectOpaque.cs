using System;

namespace KorvaEngine
{
    // Marks an image effect that runs after the opaque geometry, before the transparent.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectOpaque : Attribute
    {
    }
}
