using KorvaEngine;

// A profile picture asked for and the caller to answer.
public class PictureRequest
{
    public delegate void Callback(bool ok, Texture2D picture);

    public string userId;
    public Callback callback;

    public PictureRequest(string userId, Callback callback)
    {
        this.userId = userId;
        this.callback = callback;
    }
}
