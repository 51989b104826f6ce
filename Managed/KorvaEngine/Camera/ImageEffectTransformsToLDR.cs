using System;

namespace KorvaEngine
{
    // Marks an image effect that turns a high-dynamic-range image into a low one.
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectTransformsToLDR : Attribute
    {
    }
}
