using System.Collections;
using KorvaEngine;

// Shows an image downloaded at start in the texture widget on this object.
public class DownloadTexture : MonoBehaviour
{
    // A page of the local download server (tools/DownloadServer); scenes give their own.
    public string url = "http://127.0.0.1:8000/kit_example.png";

    Texture2D mTex;

    IEnumerator Start()
    {
        WWW www = new WWW(url);
        yield return www;
        // A failed request's texture is the engine's error image, not the picture.
        if (!string.IsNullOrEmpty(www.error))
        {
            Debug.LogWarning("DownloadTexture: " + url + " failed: " + www.error);
            www.Dispose();
            yield break;
        }
        mTex = www.texture;
        if (mTex != null)
        {
            UITexture ut = GetComponent<UITexture>();
            if (ut != null)
            {
                ut.mainTexture = mTex;
                ut.MakePixelPerfect();
            }
            else
            {
                Debug.LogWarning("DownloadTexture on " + name + ": no texture widget to show " + url);
            }
        }
        www.Dispose();
    }

    void OnDestroy()
    {
        if (mTex != null)
            Destroy(mTex);
    }
}
