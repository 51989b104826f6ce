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

    IEnumerator CreateFromMemory()
    {
        WWW www = new WWW(Url);
        yield return www;
        AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(www.bytes);
        yield return request;
        Record("memory:" + request.isDone + " " + ((TextAsset)request.assetBundle.Load("pins")).text);
        request.assetBundle.Unload(true);
    }
}
