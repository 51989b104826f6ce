using System.Collections.Generic;
using KorvaEngine;

// One side of a recent match on the profile: the player's picture and the win, loss or draw marks.
public class MatchHistoryPlayerCell : MonoBehaviour
{
    public UITexture picture;
    public List<GameObject> winMarks = new List<GameObject>();
    public List<GameObject> lossMarks = new List<GameObject>();
    public List<GameObject> drawMarks = new List<GameObject>();

    public void Set(bool isLocal, bool win, bool draw, bool linked, string socialId, string playerName)
    {
        Show(winMarks, win);
        Show(lossMarks, !win && !draw);
        Show(drawMarks, draw);
        if (picture == null)
            return;
        AccountInfoManager accounts = AccountInfoManager.GetInstance();
        if (isLocal)
        {
            picture.mainTexture = PlayerData.GetInstance().profilePicture;
        }
        else if (!linked)
        {
            picture.mainTexture = accounts.defaultPicture;
        }
        else if (string.IsNullOrEmpty(socialId))
        {
            picture.mainTexture = accounts.noIdPicture;
        }
        else
        {
            SocialManager.GetInstance().GetPicture(socialId, (ok, texture) =>
            {
                if (picture != null)
                    picture.mainTexture = ok ? texture : AccountInfoManager.GetInstance().defaultPicture;
            });
        }
    }

    static void Show(List<GameObject> marks, bool shown)
    {
        foreach (GameObject mark in marks)
        {
            if (mark != null)
                mark.SetActive(shown);
        }
    }
}
