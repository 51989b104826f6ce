using System.Collections.Generic;
using KorvaEngine;

// On a tap, asks the web API for its version check (the game setup names the server); its reply
// names the table version and a picture, which the HTTP queue then fetches from the download
// server. Every line it prints begins with "Http: ".
public class HttpProbe : MonoBehaviour
{
    bool m_Sent;

    void Update()
    {
        if (m_Sent || Input.touchCount == 0 || Input.GetTouch(0).phase != TouchPhase.Began)
            return;
        m_Sent = true;
        Debug.Log("Http: sending the version check");
        VMApi api = VMApi.GetInstance();
        api.RequestApi0(10008, 0, "", (success, code, text) =>
        {
            var reply = JsonCodec.Parse(text) as Dictionary<string, object>;
            if (!success || reply == null)
            {
                Debug.Log("Http: version check failed " + code);
                return;
            }
            Debug.Log("Http: version " + reply[api.ReplyKey(19)]);
            var tables = (List<object>)reply[api.ReplyKey(21)];
            WWWManager.GetInstance().RequestTexture((string)tables[0], OnPicture);
        });
    }

    void OnPicture(WWWManager.WWWObject request)
    {
        if (!request.IsSuccess())
        {
            Debug.Log("Http: picture failed " + request.GetWWW().error);
            return;
        }
        Texture2D picture = request.GetTexture();
        Debug.Log("Http: picture " + picture.width + "x" + picture.height + " stored " + WWWManager.GetInstance().IsInFileCache(request.GetKey()));
    }
}
