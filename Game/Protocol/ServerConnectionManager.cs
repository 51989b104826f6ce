using System.Collections.Generic;
using KorvaEngine;

// The game-server connection's scene object. Only the requests the player's records make are
// here; until the connection itself is built they are logged, not sent.
public class ServerConnectionManager : MonoBehaviour
{
    const string ObjectName = "ServerConnectionManager";

    static ServerConnectionManager sInstance;

    public static ServerConnectionManager GetInstance()
    {
        if (sInstance == null)
        {
            sInstance = (ServerConnectionManager)FindObjectOfType(typeof(ServerConnectionManager));
            if (sInstance == null)
            {
                var holder = new GameObject(ObjectName);
                DontDestroyOnLoad(holder);
                sInstance = holder.AddComponent<ServerConnectionManager>();
            }
        }
        return sInstance;
    }

    void OnDestroy()
    {
        if (sInstance == this)
            sInstance = null;
    }

    static void NotSent(int request, string arguments)
    {
        Debug.Log("Game-server request " + request + " (" + arguments + ") not sent: no game-server connection");
    }

    // Newly invited social ids.
    public void Request3019(List<string> socialIds)
    {
        NotSent(3019, string.Join(",", socialIds.ToArray()));
    }

    public void Request3021(string socialId, string socialName)
    {
        NotSent(3021, socialId + ", " + socialName);
    }

    public void Request3024(int achievementKind)
    {
        NotSent(3024, achievementKind.ToString());
    }

    // The social friends' ids; the server answers with the friends who play.
    public void Request3025(List<string> friendIds)
    {
        NotSent(3025, string.Join(",", friendIds.ToArray()));
    }

    public void Request3056(byte settingType, string value)
    {
        NotSent(3056, settingType + ", " + value);
    }
}
