using KorvaEngine;
using Plaza;

// Logs the social dialogs' skin once it has arrived: its name, the window's text colour and
// picture. "skin probe ..." lines; check_plugin_screens.py reads them.
public class SkinProbe : MonoBehaviour
{
    void Awake()
    {
        DontDestroyOnLoad(gameObject);
    }

    void Update()
    {
        GUISkin skin = SocialSdkDialogSkin.Skin;
        if (skin == null)
            return;
        Texture2D background = skin.windowStyle.GetStyleState0.background;
        Debug.Log("skin probe " + skin.name + " window text " + skin.windowStyle.GetStyleState0.textColor + " picture " +
                  (background != null ? background.name + " " + background.width + "x" + background.height : "none"));
        enabled = false;
    }
}
