using KorvaEngine;
using QVXNetKit;

// Writes each of the micro-blogging plugin's events to the log while enabled.
public class MurmurEventLogger : MonoBehaviour
{
    void OnEnable()
    {
        MurmurManager.loginSucceededEvent += LoginSucceeded;
        MurmurManager.loginFailedEvent += LoginFailed;
        MurmurManager.requestSucceededEvent += RequestSucceeded;
        MurmurManager.requestFailedEvent += RequestFailed;
        MurmurManager.murmurSheetCompletedEvent += SheetCompleted;
    }

    void OnDisable()
    {
        MurmurManager.loginSucceededEvent -= LoginSucceeded;
        MurmurManager.loginFailedEvent -= LoginFailed;
        MurmurManager.requestSucceededEvent -= RequestSucceeded;
        MurmurManager.requestFailedEvent -= RequestFailed;
        MurmurManager.murmurSheetCompletedEvent -= SheetCompleted;
    }

    void LoginSucceeded(string userName) { Debug.Log("micro-blogging: login succeeded: " + userName); }

    void LoginFailed(string reason) { Debug.Log("micro-blogging: login failed: " + reason); }

    void RequestSucceeded(object response)
    {
        Debug.Log("micro-blogging: request succeeded");
        // Encoded back by the codec the manager decoded it with: its dictionaries and lists are
        // no hash tables, which the hash-table codec refuses (null).
        Debug.Log(RestJson.Encode(response));
    }

    void RequestFailed(string error) { Debug.Log("micro-blogging: request failed: " + error); }

    void SheetCompleted(bool sent) { Debug.Log("micro-blogging: composer completed, sent: " + sent); }
}
