using System;
using System.Text;
using KorvaEngine;

// Drives two web-camera textures of the stand-in camera "Rear" for check_webcam.py: "cached"
// made non-readable before it plays, "copied" readable. The camera draws one screen pixel per
// world unit, so each quad shows its texture texel for pixel. When both took three frames the
// probe logs their state, the copied one's first row and the cached one's GL name over its
// frames, and takes small.png. Then the cached texture is stopped and played at the next
// preset (480 x 360): its first two frames show whether the old frame size's GL texture is
// still a texture, and large.png is taken on its third. After the touch script took the GL
// context away, restored.png is taken on the third frame the texture shows in the new context.
// Lines start with "WebCam: ".
public class WebCamProbe : MonoBehaviour
{
    public Camera view;
    public MeshRenderer cached;
    public MeshRenderer copied;

    WebCamTexture cachedTexture;
    WebCamTexture copiedTexture;
    int step = 0;
    int cachedFrames = 0;
    int copiedFrames = 0;
    int waited = 0;
    IntPtr firstName = IntPtr.Zero;
    IntPtr secondName = IntPtr.Zero;
    bool nameKept = true;

    static void Log(string text)
    {
        Console.WriteLine("WebCam: " + text);
    }

    // Whether GL still knows the name as a texture: only a texture of the device is taken as an
    // external one, anything else raises.
    static bool IsTexture(IntPtr name)
    {
        try
        {
            Texture2D probe = Texture2D.CreateExternalTexture(4, 4, TextureFormat.ARGB32, false, false, name);
            bool known = probe.GetNativeTexturePtr() == name;
            DestroyImmediate(probe);
            return known;
        }
        catch (KorvaException)
        {
            return false;
        }
    }

    static void Place(MeshRenderer renderer, float x, float y, int width, int height)
    {
        renderer.transform.position = new Vector3(x, y, 0);
        renderer.transform.localScale = new Vector3(width, height, 1);
    }

    static string Describe(WebCamTexture texture)
    {
        return texture.width + "x" + texture.height + " readable " + texture.isReadable + " mirrored "
               + texture.videoVerticallyMirrored;
    }

    void Start()
    {
        view.orthographic = true;
        view.orthographicSize = Screen.height / 2;
        cachedTexture = new WebCamTexture("Rear", 0, 0, 60);
        cachedTexture.MarkNonReadable();
        copiedTexture = new WebCamTexture("Rear", 0, 0, 60);
        cached.material.mainTexture = cachedTexture;
        copied.material.mainTexture = copiedTexture;
        Place(cached, -120, 160, 192, 144);
        Place(copied, 120, 160, 192, 144);
        Log("cached readable " + cachedTexture.isReadable + ", copied readable " + copiedTexture.isReadable);
        cachedTexture.Play();
        copiedTexture.Play();
    }

    void Update()
    {
        bool cachedUpdated = cachedTexture.didUpdateThisFrame;
        if (cachedUpdated)
            cachedFrames += 1;
        if (copiedTexture.didUpdateThisFrame)
            copiedFrames += 1;
        if (step == 0)
        {
            if (cachedUpdated)
            {
                IntPtr name = cachedTexture.GetNativeTexturePtr();
                if (firstName == IntPtr.Zero)
                    firstName = name;
                nameKept = nameKept && name == firstName;
            }
            if (cachedFrames < 3 || copiedFrames < 3)
                return;
            Log("cached " + Describe(cachedTexture) + " name " + firstName.ToInt64() + " kept over " + cachedFrames
                + " frames " + nameKept);
            Log("copied " + Describe(copiedTexture));
            Color pixel = cachedTexture.GetPixel(0, 0);
            Log("cached pixel " + pixel.r + " " + pixel.g + " " + pixel.b + " " + pixel.a);
            Color32[] pixels = copiedTexture.GetPixels32();
            var row = new StringBuilder();
            for (int x = 0; x < copiedTexture.width; ++x)
                row.Append(pixels[x].r.ToString("x2")).Append(pixels[x].g.ToString("x2")).Append(pixels[x].b.ToString("x2"))
                    .Append(pixels[x].a.ToString("x2"));
            Log("copied row " + row);
            Application.CaptureScreenshot("small.png");
            step = 1;
        }
        else if (step == 1)
        {
            // The screenshot is taken at the end of the frame that asked for it.
            if (++waited < 3)
                return;
            cachedTexture.Stop();
            cachedTexture.requestedWidth = 480;
            cachedTexture.Play();
            Place(cached, 0, -100, 480, 360);
            cachedFrames = 0;
            step = 2;
        }
        else if (step == 2 && cachedUpdated)
        {
            IntPtr name = cachedTexture.GetNativeTexturePtr();
            if (cachedFrames == 1)
            {
                secondName = name;
                Log("cached frame 1 " + Describe(cachedTexture) + " new name " + (name != firstName)
                    + " old texture " + IsTexture(firstName));
            }
            else if (cachedFrames == 2)
            {
                Log("cached frame 2 name kept " + (name == secondName) + " old texture " + IsTexture(firstName));
            }
            else if (cachedFrames == 3)
            {
                Application.CaptureScreenshot("large.png");
                waited = 0;
                step = 3;
            }
        }
        else if (step == 3 && ++waited >= 3)
        {
            // The touch script takes the GL context away now; a readable texture has no cache to lose.
            Log("ready for the context loss");
            if (cachedTexture.isReadable)
            {
                Log("done");
                Application.Quit();
            }
            step = 4;
        }
        else if (step == 4 && cachedTexture.GetNativeTexturePtr() == IntPtr.Zero)
        {
            // The context's textures went with it, and so did the cache's.
            cachedFrames = 0;
            step = 5;
        }
        else if (step == 5 && cachedUpdated && cachedFrames == 3)
        {
            Log("cached after the context loss " + Describe(cachedTexture) + " name "
                + cachedTexture.GetNativeTexturePtr().ToInt64());
            Application.CaptureScreenshot("restored.png");
            waited = 0;
            step = 6;
        }
        else if (step == 6 && ++waited >= 3)
        {
            Log("done");
            Application.Quit();
        }
    }
}
