using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// On a tap, logs in the way the title does: with the saved login id, or first joining for a new
// one, which is saved. With a restored id it then links a social account that belongs to another
// login id, and logs out keeping items and hints. Every line it prints begins with "Records: ".
public class RecordsProbe : MonoBehaviour
{
    bool m_Started;

    static void Say(string text)
    {
        Debug.Log("Records: " + text);
    }

    void Update()
    {
        if (m_Started || Input.touchCount == 0 || Input.GetTouch(0).phase != TouchPhase.Began)
            return;
        m_Started = true;
        PlayerData player = PlayerData.GetInstance();
        Say("device " + SystemInfo.deviceUniqueIdentifier);
        Say("restored [" + player.loginId + "]");
        VMApi api = VMApi.GetInstance();
        if (player.loginId.Length == 0)
        {
            api.RequestApi3((ok, code, text) =>
            {
                var reply = JsonCodec.Parse(text) as Dictionary<string, object>;
                if (!ok || reply == null)
                {
                    Say("join failed " + code);
                    Say("done");
                    return;
                }
                player.SetLoginId(Convert.ToString(reply[api.Key('A')], CultureInfo.InvariantCulture));
                LogIn(false);
            });
        }
        else
        {
            LogIn(true);
        }
    }

    void LogIn(bool restored)
    {
        PlayerData player = PlayerData.GetInstance();
        VMApi.GetInstance().RequestApi4(player.loginId, (ok, code, text) =>
        {
            var reply = JsonCodec.Parse(text) as Dictionary<string, object>;
            if (!ok || reply == null)
            {
                Say("login failed " + code);
                Say("done");
                return;
            }
            player.SetLoginData(true, 1, 7, Convert.ToInt32(reply["level"]), 0, Convert.ToInt64(reply["balance0"]),
                                Convert.ToInt64(reply["balance1"]), 0, 0, false, false, false, DateTime.Now);
            Say("logged in " + player.loginId + " level " + player.level + " money " + player.money);
            if (restored)
            {
                player.SetIntValue(CommonDefine.InGameItem.BigBall, 2);
                player.IncrementHintInGame();
                bool linked = player.SocialLogin(false, "K777777", "sns-1", "Bowler");
                Say("social " + linked + " [" + player.loginId + "] logged in " + player.isLoggedIn);
                Say("kept items " + player.GetItemCount(CommonDefine.InGameItem.BigBall) + " hints " + player.hintCountInGame);
            }
            PlayerPrefs.Save();
            Say("done");
        });
    }
}
