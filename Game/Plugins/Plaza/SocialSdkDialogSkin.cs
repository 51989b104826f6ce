using System.Collections;
using KorvaEngine;

namespace Plaza
{
    // The skin the social module's own dialogs draw with, downloaded once as the main asset of a
    // bundle beside the module's download address. Until it has arrived (or when it never does)
    // the dialogs keep the game's skin.
    public class SocialSdkDialogSkin : MonoBehaviour
    {
        public const string BundleFile = "plazadialogskin.korva3d";

        static GUISkin sSkin;

        public static GUISkin Skin { get { return sSkin; } }

        IEnumerator Start()
        {
            return LoadSkin();
        }

        // Fetches the skin unless it is already held; the bundle is unloaded afterwards, the skin
        // stays.
        public static IEnumerator LoadSkin()
        {
            if (sSkin != null)
                yield break;
            string address = PlazaEndpoints.DialogSkinUrl();
            if (address == null)
            {
                PzDebug.Error("No download address is configured for the social dialogs' skin");
                yield break;
            }
            var request = new WWW(address);
            yield return request;
            try
            {
                if (!string.IsNullOrEmpty(request.error))
                {
                    PzDebug.Log("The social dialogs' skin did not download from " + address + ": " + request.error);
                    yield break;
                }
                AssetBundle bundle = request.assetBundle;
                if (bundle == null)
                {
                    PzDebug.Error("The social dialogs' skin " + address + " is no asset bundle");
                    yield break;
                }
                // Another routine may have finished first; the first skin stays.
                if (sSkin == null)
                    sSkin = bundle.mainAsset as GUISkin;
                if (sSkin == null)
                    PzDebug.Error("The social dialogs' skin bundle " + address + " holds no skin as its main asset");
                bundle.Unload(false);
            }
            finally
            {
                request.Dispose();
            }
        }
    }
}
