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
}
