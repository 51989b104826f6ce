using KorvaEngine;
using Plaza;

// Each tap takes the next step through the game's social front end: the social manager's
// initialisation, a login, an app request; every answer is logged as its callback gets it.
public class SocialProbe : MonoBehaviour
{
    int m_Step;

    void Update()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            if (Input.GetTouch(i).phase == TouchPhase.Began)
                Step();
        }
    }

    void Step()
    {
        ++m_Step;
        Debug.Log("probe step " + m_Step + " frame " + Time.frameCount);
        switch (m_Step)
        {
            case 1:
                Debug.Log("probe before init user '" + PZ.UserId + "' logged in " + PZ.IsLoggedIn);
                SocialManager.GetInstance().Init(() => Debug.Log("probe social ready, logged in " + PZ.IsLoggedIn));
                break;
            case 2:
                PZ.Login("email,user_friends", result => Debug.Log("probe login answer " + result.Text + " error " + (result.Error ?? "none")));
                break;
            case 3:
                PZ.AppRequest("Come bowling", new[] { "100" }, null, null, null, "lane", "Invite", result =>
                    Debug.Log("probe app request answer " + result.Text + " error " + (result.Error ?? "none")));
                break;
            case 4:
                Debug.Log("probe user " + PZ.UserId + " logged in " + PZ.IsLoggedIn + " token " + PZ.AccessToken);
                break;
        }
    }
}
