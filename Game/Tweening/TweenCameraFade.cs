using System.Collections;
using KorvaEngine;

// The one GUI texture object that fades the screen; the camera fade tweens are colour tweens on
// it and do nothing while it does not exist.
public partial class Tween
{
    public const string CameraFadeName = "Tween Camera Fade";

    public static GameObject CreateCameraFade(Texture texture, int depth)
    {
        if (cameraFade)
            return null;
        cameraFade = new GameObject(CameraFadeName);
        cameraFade.transform.position = new Vector3(0.5f, 0.5f, depth);
        cameraFade.AddComponent("GUITexture");
        cameraFade.guiTexture.texture = texture;
        cameraFade.guiTexture.color = new Color(0.5f, 0.5f, 0.5f, 0f);
        return cameraFade;
    }

    public static GameObject CreateCameraFade(Texture texture)
    {
        return CreateCameraFade(texture, Defaults.cameraFadeDepth);
    }

    // The black screen texture is made only when there is no fade object yet.
    public static GameObject CreateCameraFade()
    {
        if (cameraFade)
            return null;
        return CreateCameraFade(MakeScreenTexture(Color.black), Defaults.cameraFadeDepth);
    }

    public static void SwapCameraFadeTexture(Texture texture)
    {
        if (cameraFade)
            cameraFade.guiTexture.texture = texture;
    }

    public static void SetCameraFadeDepth(int depth)
    {
        if (!cameraFade)
            return;
        Vector3 position = cameraFade.transform.position;
        cameraFade.transform.position = new Vector3(position.x, position.y, depth);
    }

    public static void DestroyCameraFade()
    {
        if (cameraFade)
            Destroy(cameraFade);
    }

    public static Texture2D MakeScreenTexture(Color color)
    {
        var texture = new Texture2D(Screen.width, Screen.height, TextureFormat.ARGB32, false);
        var pixels = new Color[Screen.width * Screen.height];
        for (int i = 0; i < pixels.Length; ++i)
            pixels[i] = color;
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }

    public static void CameraFadeTo(float amount, float time)
    {
        CameraFadeTo(MakeArgs(Keys.amount, amount, Keys.duration, time));
    }

    public static void CameraFadeTo(Hashtable args)
    {
        if (cameraFade)
            ColorTo(cameraFade, args);
    }

    public static void CameraFadeFrom(float amount, float time)
    {
        CameraFadeFrom(MakeArgs(Keys.amount, amount, Keys.duration, time));
    }

    public static void CameraFadeFrom(Hashtable args)
    {
        if (cameraFade)
            ColorFrom(cameraFade, args);
    }
}
