using KorvaEngine;
using QVXNetKit;

// Hands texts, links and image files to the share sheet; the outcome reaches SharingManager.
public partial class SharingBinding
{
    public static void ShareItems(string[] items)
    {
        if (Application.platform == RuntimePlatform.IPhonePlayer)
            _sharingShareItems(RestJson.Encode(items), null);
    }

    public static void ShareItems(string[] items, string[] excludedActivityTypes)
    {
        if (Application.platform == RuntimePlatform.IPhonePlayer)
            _sharingShareItems(RestJson.Encode(items), RestJson.Encode(excludedActivityTypes));
    }
}
