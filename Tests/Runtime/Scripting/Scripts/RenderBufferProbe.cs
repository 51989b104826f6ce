using KorvaEngine;

// Render buffers a script keeps after their texture has been released or destroyed, handed back
// to Graphics.SetRenderTarget and Camera.SetTargetBuffers. Each call reports what became the
// target: "screen", "texture" or, for the camera, "unchanged".
public static class RenderBufferProbe
{
    static RenderTexture Created()
    {
        var texture = new RenderTexture(32, 32, 16);
        texture.Create();
        return texture;
    }

    static string ActiveTarget(RenderTexture texture)
    {
        RenderTexture active = RenderTexture.active;
        Graphics.SetRenderTarget((RenderTexture)null);
        return active == null ? "screen" : active == texture ? "texture" : "other";
    }

    public static string ReleasedBuffersAsRenderTarget()
    {
        RenderTexture texture = Created();
        RenderBuffer color = texture.colorBuffer, depth = texture.depthBuffer;
        texture.Release();
        Graphics.SetRenderTarget(color, depth);
        string result = ActiveTarget(texture);
        Object.DestroyImmediate(texture);
        return result;
    }

    // A second colour buffer taken before its texture's Release, after a live first one.
    public static string ReleasedSecondColorBuffer()
    {
        RenderTexture live = Created(), released = Created();
        RenderBuffer stale = released.colorBuffer;
        released.Release();
        Graphics.SetRenderTarget(new[] { live.colorBuffer, stale }, live.depthBuffer);
        string result = ActiveTarget(live);
        Object.DestroyImmediate(live);
        Object.DestroyImmediate(released);
        return result;
    }

    public static string SwappedBuffersAsRenderTarget()
    {
        RenderTexture texture = Created();
        Graphics.SetRenderTarget(texture.depthBuffer, texture.colorBuffer);
        string result = ActiveTarget(texture);
        Object.DestroyImmediate(texture);
        return result;
    }

    public static string SwappedBuffersAsCameraTarget()
    {
        var cameraObject = new GameObject("Buffers camera");
        Camera camera = cameraObject.AddComponent<Camera>();
        RenderTexture target = Created();
        camera.targetTexture = target;
        RenderTexture texture = Created();
        camera.SetTargetBuffers(texture.depthBuffer, texture.colorBuffer);
        string result = camera.targetTexture == target ? "unchanged" : "changed";
        Object.DestroyImmediate(cameraObject);
        Object.DestroyImmediate(target);
        Object.DestroyImmediate(texture);
        return result;
    }

    // Buffers taken again after the Release are the re-created texture's and work.
    public static string BuffersTakenAgainAfterRelease()
    {
        RenderTexture texture = Created();
        texture.Release();
        Graphics.SetRenderTarget(texture.colorBuffer, texture.depthBuffer);
        string result = ActiveTarget(texture);
        Object.DestroyImmediate(texture);
        return result;
    }

    static string CameraTarget(bool destroy)
    {
        var cameraObject = new GameObject("Buffers camera");
        Camera camera = cameraObject.AddComponent<Camera>();
        RenderTexture target = Created();
        camera.targetTexture = target;
        RenderTexture texture = Created();
        RenderBuffer color = texture.colorBuffer, depth = texture.depthBuffer;
        if (destroy)
            Object.DestroyImmediate(texture);
        else
            texture.Release();
        camera.SetTargetBuffers(color, depth);
        string result = camera.targetTexture == target ? "unchanged" : "changed";
        Object.DestroyImmediate(cameraObject);
        Object.DestroyImmediate(target);
        if (texture != null)
            Object.DestroyImmediate(texture);
        return result;
    }

    public static string ReleasedBuffersAsCameraTarget() { return CameraTarget(false); }
    public static string DestroyedBuffersAsCameraTarget() { return CameraTarget(true); }

    // What a camera's target is by its pixel width: the 32-pixel texture's or the screen's, which
    // a camera without a target has.
    static string TargetBySize(Camera camera, Camera onScreen)
    {
        if (camera.pixelWidth == onScreen.pixelWidth)
            return "screen";
        return camera.pixelWidth == 32 ? "texture" : "other " + camera.pixelWidth;
    }

    // A camera given a texture's buffers (or the colour of one and the depth of another) whose
    // texture is then released or destroyed: its width before and after, and after a render.
    static string BuffersGoneAfterTheyWereSet(bool destroy, bool depthFromAnother)
    {
        var screenObject = new GameObject("Screen camera");
        Camera onScreen = screenObject.AddComponent<Camera>();
        var cameraObject = new GameObject("Buffers camera");
        Camera camera = cameraObject.AddComponent<Camera>();
        RenderTexture color = Created();
        RenderTexture depth = depthFromAnother ? Created() : color;
        camera.SetTargetBuffers(color.colorBuffer, depth.depthBuffer);
        string result = TargetBySize(camera, onScreen);
        RenderTexture gone = depthFromAnother ? depth : color;
        if (destroy)
            Object.DestroyImmediate(gone);
        else
            gone.Release();
        result += " " + TargetBySize(camera, onScreen);
        camera.Render();
        result += " " + TargetBySize(camera, onScreen);
        Object.DestroyImmediate(cameraObject);
        Object.DestroyImmediate(screenObject);
        if (color != null)
            Object.DestroyImmediate(color);
        if (depth != null)
            Object.DestroyImmediate(depth);
        return result;
    }

    public static string ReleasedAfterTheyWereSet() { return BuffersGoneAfterTheyWereSet(false, false); }
    public static string DestroyedAfterTheyWereSet() { return BuffersGoneAfterTheyWereSet(true, false); }
    public static string DepthsTextureReleasedAfterTheyWereSet() { return BuffersGoneAfterTheyWereSet(false, true); }

    // A buffer that claims to be the screen's (render texture 0) but names a surface no display
    // has: here a texture's, which its Release frees while the camera would hold it.
    public static string MadeUpScreenBuffersAsCameraTarget()
    {
        RenderTexture texture = Created();
        object color = texture.colorBuffer, depth = texture.depthBuffer;
        System.Reflection.FieldInfo owner = typeof(RenderBuffer).GetField("m_RenderTextureInstanceID",
            System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
        owner.SetValue(color, 0);
        owner.SetValue(depth, 0);
        var cameraObject = new GameObject("Buffers camera");
        Camera camera = cameraObject.AddComponent<Camera>();
        RenderTexture target = Created();
        camera.targetTexture = target;
        camera.SetTargetBuffers((RenderBuffer)color, (RenderBuffer)depth);
        string result = camera.targetTexture == target ? "unchanged" : "changed";
        Object.DestroyImmediate(cameraObject);
        Object.DestroyImmediate(target);
        Object.DestroyImmediate(texture);
        return result;
    }
}
