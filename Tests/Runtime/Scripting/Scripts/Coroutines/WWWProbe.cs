using System.Collections;
using KorvaEngine;

// Coroutines that wait for web requests; the tests set the URL first.
public class WWWProbe : MonoBehaviour
{
    public static string Url;

    static void Record(string step)
    {
        MessageRecorder.Record(step);
    }

    IEnumerator YieldRequest()
    {
        WWW www = new WWW(Url);
        Record("www:0");
        yield return www;
        Record("www:1 done=" + www.isDone + " error=" + (www.error ?? "none") + " text=" + www.text +
               " repeated=" + www.responseHeaders["X-REPEATED"]);
    }

    IEnumerator YieldFailingRequest()
    {
        WWW www = new WWW(Url);
        yield return www;
        Record("failed:" + www.error + " bytes=" + www.bytes.Length);
    }

    IEnumerator YieldDisposedRequest()
    {
        WWW www = new WWW(Url);
        www.Dispose();
        Record("disposed:0");
        yield return www;
        Record("disposed:1");
    }

    IEnumerator YieldBundle()
    {
        WWW www = new WWW(Url);
        yield return www;
        AssetBundle bundle = www.assetBundle;
        TextAsset greeting = (TextAsset)bundle.Load("GREETING", typeof(TextAsset));
        Record("bundle:" + greeting.text + " main=" + ((TextAsset)bundle.mainAsset).text + " same=" +
               (www.assetBundle == bundle) + " all=" + bundle.LoadAll(typeof(TextAsset)).Length +
               " none=" + (bundle.Load("greeting", typeof(Transform)) == null));
        bundle.Unload(true);
    }

    // The error before and after asking for the bundle, and whether there was none.
    IEnumerator YieldBrokenBundle()
    {
        WWW www = new WWW(Url);
        yield return www;
        string before = www.error ?? "none";
        bool none = www.assetBundle == null;
        Record("broken:" + before + " | " + none + " | " + (www.error ?? "none"));
    }

    IEnumerator CreateFromMemory()
    {
        WWW www = new WWW(Url);
        yield return www;
        AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(www.bytes);
        yield return request;
        Record("memory:" + request.isDone + " " + ((TextAsset)request.assetBundle.Load("pins")).text);
        request.assetBundle.Unload(true);
    }

    static string Pixels(Texture2D texture)
    {
        var text = new System.Text.StringBuilder(texture.width + "x" + texture.height);
        foreach (Color32 c in texture.GetPixels32())
            text.AppendFormat(" {0:x2}{1:x2}{2:x2}{3:x2}", c.r, c.g, c.b, c.a);
        return text.ToString();
    }

    IEnumerator YieldTexture()
    {
        WWW www = new WWW(Url);
        yield return www;
        Texture2D texture = www.texture;
        Texture2D target = new Texture2D(1, 1);
        www.LoadImageIntoTexture(target);
        Record("texture:" + Pixels(texture) + " loaded:" + Pixels(target) + " distinct=" + (www.texture != texture));
        Object.DestroyImmediate(texture);
        Object.DestroyImmediate(target);
    }

    static string Describe(AudioClip clip)
    {
        return clip == null ? "null" : clip.name + " " + clip.channels + " " + clip.frequency + " " + clip.samples;
    }

    // Url is the folder's address; the files are tone.ogg and tone.wav.
    IEnumerator YieldAudio()
    {
        WWW ogg = new WWW(Url + "/tone.ogg");
        WWW wav = new WWW(Url + "/tone.wav");
        yield return ogg;
        yield return wav;
        Record("ogg:" + Describe(ogg.oggVorbis) + " wav:" + Describe(wav.GetAudioClip(false, false)) +
               " oggstream:" + Describe(ogg.GetAudioClip(false, true)) + " wavogg:" + Describe(wav.oggVorbis));
    }
}
