using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

namespace Plaza
{
    // The hosted test program's login: the tester pastes an access token from the social
    // network's token page, and a batched graph request (who the token's user is, and for which
    // application it was made) checks it before the hosted implementation takes it. A token made
    // for another application is refused, so the test program never acts with a foreign token.
    public class AccessTokenDialog : MonoBehaviour
    {
        public const float WindowWidth = 592f;
        public const float FirstHeight = 200f;
        public const string TokenPagePath = "/tools/access-token";
        // The user entry first, then the application entry.
        public const string BatchDescription =
            "[{\"method\":\"GET\",\"relative_url\":\"me?fields=id\"},{\"method\":\"GET\",\"relative_url\":\"app?fields=id\"}]";
        public const string BatchParameter = "batch";
        public const string MethodParameter = "method";
        public const string MethodValue = "post";
        const int WindowId = 0x504c5a;

        HostedTestPlaza m_Owner;
        Rect m_Window = new Rect(0f, 0f, WindowWidth, FirstHeight);
        string m_Token = "";
        bool m_Shown;
        bool m_Waiting;

        public bool IsShown { get { return m_Shown; } }
        public bool IsWaiting { get { return m_Waiting; } }
        public string Token { get { return m_Token; } set { m_Token = value ?? ""; } }

        public void Show(HostedTestPlaza owner)
        {
            m_Owner = owner;
            m_Shown = true;
            m_Waiting = false;
        }

        // The token page of the configured application, on the social network's web address;
        // null while none is configured.
        public string TokenPageUrl()
        {
            string page = PlazaEndpoints.GraphUrl(TokenPagePath);
            if (page == null)
                return null;
            return page + "?app_id=" + Uri.EscapeDataString(AppId());
        }

        string AppId()
        {
            return m_Owner != null ? m_Owner.ConfiguredAppId : (SocialSettings.AppId ?? "");
        }

        public void OpenTokenPage()
        {
            string page = TokenPageUrl();
            if (page == null)
            {
                PzDebug.Error(SocialPlatformBase.NoGraphAddressError + ": the token page cannot open");
                return;
            }
            Application.OpenURL(page);
        }

        // Makes the typed token the hosted implementation's and asks the graph about it; the
        // controls stay disabled until the answer.
        public void SubmitToken()
        {
            if (m_Owner == null || m_Waiting)
                return;
            string address = PlazaEndpoints.GraphUrl("/");
            if (address == null)
            {
                PzDebug.Error(SocialPlatformBase.NoGraphAddressError);
                return;
            }
            m_Owner.AccessToken = m_Token;
            var parameters = new Dictionary<string, string>();
            parameters[BatchParameter] = BatchDescription;
            parameters[MethodParameter] = MethodValue;
            parameters[SocialPlatformBase.AccessTokenParameter] = m_Token;
            m_Waiting = true;
            GraphRequest.Get(address, parameters, OnTokenChecked);
        }

        public void Cancel()
        {
            m_Shown = false;
            m_Waiting = false;
            if (m_Owner != null)
                m_Owner.AnswerTokenDialog(null, null);
        }

        void OnTokenChecked(PZResult result)
        {
            m_Waiting = false;
            m_Shown = false;
            string failure;
            string userId = CheckedUserId(result, AppId(), out failure);
            if (userId == null)
            {
                PzDebug.Error("The access token was not taken: " + failure);
                if (m_Owner != null)
                    m_Owner.RefuseToken();
                m_Shown = true;
                return;
            }
            if (m_Owner != null)
                m_Owner.AnswerTokenDialog(userId, m_Token);
        }

        // The user id of a batch answer whose application entry names the app id; null with the
        // reason otherwise.
        public static string CheckedUserId(PZResult result, string appId, out string failure)
        {
            failure = null;
            if (result == null)
            {
                failure = "no answer";
                return null;
            }
            if (!string.IsNullOrEmpty(result.Error))
            {
                failure = result.Error;
                return null;
            }
            List<object> entries;
            try
            {
                entries = SocialJson.Deserialize(result.Text ?? "") as List<object>;
            }
            catch (FormatException error)
            {
                failure = "the answer is no JSON: " + error.Message;
                return null;
            }
            if (entries == null || entries.Count < 2)
            {
                failure = "the answer is no list of the user and the application entry";
                return null;
            }
            string application = EntryId(entries[1]);
            if (application == null || application != appId)
            {
                failure = "the token was made for application " + (application ?? "(none)") + ", not " + appId;
                return null;
            }
            string user = EntryId(entries[0]);
            if (string.IsNullOrEmpty(user))
            {
                failure = "the answer names no user";
                return null;
            }
            return user;
        }

        // The "id" of an entry's body (a JSON object as text) when the entry succeeded.
        static string EntryId(object entry)
        {
            var fields = entry as Dictionary<string, object>;
            object code, body;
            if (fields == null || !fields.TryGetValue("code", out code) || !fields.TryGetValue("body", out body))
                return null;
            if (Convert.ToString(code, CultureInfo.InvariantCulture) != "200" || !(body is string))
                return null;
            Dictionary<string, object> member;
            try
            {
                member = SocialJson.Deserialize((string)body) as Dictionary<string, object>;
            }
            catch (FormatException)
            {
                return null;
            }
            object id;
            if (member == null || !member.TryGetValue("id", out id) || id == null)
                return null;
            return Convert.ToString(id, CultureInfo.InvariantCulture);
        }

        void OnGUI()
        {
            if (!m_Shown)
                return;
            m_Window.x = (Screen.width - WindowWidth) / 2f;
            m_Window.y = (Screen.height - m_Window.height) / 2f;
            m_Window.width = WindowWidth;
            // The window keeps the skin it was declared with, so the game's skin comes back at once.
            GUISkin gameSkin = GUI.skin;
            if (SocialSdkDialogSkin.Skin != null)
                GUI.skin = SocialSdkDialogSkin.Skin;
            m_Window = GUILayoutControls.Window(WindowId, m_Window, DrawWindow, "Access token");
            GUI.skin = gameSkin;
        }

        void DrawWindow(int id)
        {
            bool enabled = GUI.enabled;
            GUI.enabled = !m_Waiting;
            GUILayoutControls.Label("Paste an access token of application " + AppId() + " from its token page:");
            m_Token = GUILayoutControls.TextEntry(m_Token);
            if (GUILayoutControls.Button("Open the token page"))
                OpenTokenPage();
            if (GUILayoutControls.Button("Log in with this token"))
                SubmitToken();
            if (GUILayoutControls.Button("Cancel"))
                Cancel();
            GUI.enabled = enabled;
        }
    }
}
