using System;
using System.Collections.Generic;
using KorvaEngine;

// Steps 9 to 15: purchases paid but not credited, the game-server connection, the notice images
// shown once a day per notice-list version, and the login reply's reward notices.
public partial class TitlePhase
{
    public const string LastNoticeDayPreference = "TitleNoticeDay";
    public const string LastNoticeVersionPreference = "TitleNoticeVersion";
    public const string NoticeListVersionKey = "version";
    public const string NoticeListKey = "notices";
    public const string NoticeImageKey = "image";
    public const string NoticeForceKey = "force";
    public const string NoticeDestinationKey = "destination";
    public const string NoticeLinkKey = "link";

    // ---- step 9 ----

    void StartResumePurchases()
    {
        PurchaseManager.AddPurchaseFinishedListener(OnPurchaseFinished);
        purchaseBusy = false;
        TryResumePurchase();
    }

    void TryResumePurchase()
    {
        PurchaseManager purchases = PurchaseManager.GetInstance();
        if (!purchases.HasPendingPurchase())
            return;
        string productId = purchases.GetPendingProductId();
        pendingProduct = ShopInfoManager.GetInstance().FindCashShopInfo(productId);
        Debug.Log("title: completing the pending purchase of " + productId);
        purchaseBusy = true;
        purchases.ResendPendingPurchase(PlayerData.GetInstance().loginId);
    }

    // A confirmed purchase goes into the player's record as the shop grants it. An order the server
    // credited before counts as confirmed: its entry was still pending, so the reply that would
    // have granted it never arrived (the run ended, or the reply was lost), and the entry is gone
    // once this reply is taken, so no later start grants it again.
    void OnPurchaseFinished(bool success, int code, string replyText)
    {
        if (GetCurrentStepId() != (int)StepId.ResumePurchases)
            return;
        string product = pendingProduct != null ? "product " + pendingProduct.id : "a product not in the cash shop table";
        if (success || code == PurchaseManager.AlreadyCreditedCode)
        {
            Debug.Log("title: the pending purchase (" + product + ") is credited");
            if (pendingProduct != null)
                ShopManager.GetInstance().Grant(pendingProduct, 0, false);
        }
        else
        {
            Debug.LogWarning("title: the pending purchase (" + product + ") was not confirmed");
        }
        pendingProduct = null;
        purchaseBusy = false;
        TryResumePurchase();
    }

    void UpdateResumePurchases()
    {
        if (!purchaseBusy && !PurchaseManager.GetInstance().HasPendingPurchase())
        {
            PurchaseManager.RemovePurchaseFinishedListener(OnPurchaseFinished);
            NextStep();
        }
    }

    // ---- step 11 ----

    void StartServerConnection()
    {
        ServerConnectionManager connection = ServerConnectionManager.GetInstance();
        if (connection.IsConnected())
            connection.Disconnect();
        connection.Connect(serverHost, (ushort)serverPort);
    }

    void UpdateConnectServer()
    {
        ServerConnectionManager connection = ServerConnectionManager.GetInstance();
        if (connection.IsLoggedIn())
        {
            NextStep();
            return;
        }
        if (connection.GetState() == ServerConnectionState.Disconnected)
        {
            Debug.LogWarning("title: the game server " + serverHost + ":" + serverPort + " did not take the login");
            ShowErrorAndRestart();
        }
    }

    // ---- step 13 ----

    // Image addresses asked for in this pass; two notices of one image ask for it once, and the
    // step waits for an answer per address.
    HashSet<string> requestedImages = new HashSet<string>();

    void StartNoticeDownload()
    {
        string address = GameConfig.GetInstance().GetNoticeListAddress();
        if (string.IsNullOrEmpty(address))
        {
            NextStep();
            return;
        }
        noticeListDone = false;
        requestedImages.Clear();
        WWWManager.GetInstance().Request(address, ForThisStep(StepId.DownloadNotices, OnNoticeList));
    }

    void OnNoticeList(WWWManager.WWWObject request)
    {
        noticeListDone = true;
        foreach (Texture image in noticeImages.Values)
        {
            if (image != null)
                KorvaEngine.Object.Destroy(image);
        }
        noticeImages.Clear();
        pendingNotices.Clear();
        requestedImages.Clear();
        int lastDay = PlayerPrefs.GetInt(LastNoticeDayPreference);
        int lastVersion = PlayerPrefs.GetInt(LastNoticeVersionPreference);
        int today = GameUtil.GetDayNumber();
        string text = request.IsSuccess() ? request.GetWWW().text : null;
        if (string.IsNullOrEmpty(text))
        {
            Debug.LogWarning("title: no notice list from " + request.GetUrl());
            return;
        }
        List<NoticeEntry> notices;
        try
        {
            notices = SelectNotices(text, lastDay, lastVersion, today, ref noticeVersion);
        }
        catch (ReplyReader.FieldException error)
        {
            Debug.LogWarning("title: the notice list is not usable, no notice is shown: " + error.Message);
            return;
        }
        foreach (NoticeEntry notice in notices)
        {
            pendingNotices.Enqueue(notice);
            if ((notice.Link.Length == 0 || webBannerPanel == null) && requestedImages.Add(notice.Url))
                WWWManager.GetInstance().Request(notice.Url, ForThisStep(StepId.DownloadNotices, OnNoticeImage));
        }
        Debug.Log("title: notice list version " + noticeVersion + ", " + pendingNotices.Count + " to show");
    }

    // The notices of a list to show, in list order: those with an image, and of those only the
    // forced ones when a notice of this list version was shown today. version becomes the list's
    // version when it gives one. A list that is not what it should be raises FieldException.
    public static List<NoticeEntry> SelectNotices(string text, int lastDay, int lastVersion, int today, ref int version)
    {
        var list = new ReplyReader(ParseObject(text));
        if (list.Has(NoticeListVersionKey))
            version = list.Int(NoticeListVersionKey);
        var selected = new List<NoticeEntry>();
        if (!list.Has(NoticeListKey))
            return selected;
        foreach (ReplyReader notice in list.Objects(NoticeListKey))
        {
            string image = notice.Has(NoticeImageKey) ? notice.Text(NoticeImageKey) : "";
            bool force = notice.Has(NoticeForceKey) && notice.Bool(NoticeForceKey);
            int destination = notice.Has(NoticeDestinationKey) ? notice.Int(NoticeDestinationKey) : -1;
            string link = notice.Has(NoticeLinkKey) ? notice.Text(NoticeLinkKey) : "";
            if (image.Length == 0)
                continue;
            if (!force && today == lastDay && lastVersion == version)
                continue;
            selected.Add(new NoticeEntry(image, destination, force, link));
        }
        return selected;
    }

    void OnNoticeImage(WWWManager.WWWObject request)
    {
        Texture image = null;
        if (request.IsSuccess())
            image = request.GetTexture();
        else
            Debug.LogWarning("title: notice image " + request.GetUrl() + " not downloaded");
        Texture old;
        if (noticeImages.TryGetValue(request.GetUrl(), out old) && old != null && old != image)
            KorvaEngine.Object.Destroy(old);
        noticeImages[request.GetUrl()] = image;
    }

    void UpdateNoticeDownload()
    {
        if (noticeListDone && noticeImages.Count >= requestedImages.Count)
            NextStep();
    }

    // ---- step 14 ----

    void UpdateShowNotices()
    {
        if (noticePanel != null && noticePanel.IsActiveSelf() || webBannerPanel != null && webBannerPanel.IsActiveSelf())
            return;
        if (pendingNotices.Count == 0 || noticePanel == null)
        {
            if (pendingNotices.Count > 0)
                Debug.LogWarning("title: no notice panel: " + pendingNotices.Count + " notices not shown");
            pendingNotices.Clear();
            NextStep();
            return;
        }
        NoticeEntry notice = pendingNotices.Dequeue();
        if (notice.Link.Length > 0 && webBannerPanel != null)
        {
            webBannerPanel.SetAddresses(notice.Url, notice.Link);
            Debug.Log("title: notice " + notice.Url + " shown as a web banner");
            PanelManager.ShowPanel(webBannerPanel);
            RememberNoticeShown();
            return;
        }
        if (notice.Link.Length > 0)
            Debug.LogWarning("title: no web banner panel: the notice " + notice.Url + " shows without its link");
        Texture image;
        if (noticeImages.TryGetValue(notice.Url, out image) && image != null)
            noticePanel.SetNotice(image, notice.Destination);
        Debug.Log("title: notice " + notice.Url + " shown");
        PanelManager.ShowPanel(noticePanel);
        RememberNoticeShown();
    }

    void RememberNoticeShown()
    {
        PlayerPrefs.SetInt(LastNoticeDayPreference, GameUtil.GetDayNumber());
        PlayerPrefs.SetInt(LastNoticeVersionPreference, noticeVersion);
    }

    // ---- step 15 ----

    void UpdateShowRewardNotices()
    {
        if (rewardNoticePanel != null && rewardNoticePanel.IsActiveSelf())
            return;
        if (pendingRewardNotices.Count == 0 || rewardNoticePanel == null)
        {
            pendingRewardNotices.Clear();
            NextStep();
            return;
        }
        rewardNoticePanel.note = pendingRewardNotices.Dequeue();
        Debug.Log("title: reward notice " + rewardNoticePanel.note.a + " shown");
        PanelManager.ShowPanel(rewardNoticePanel);
    }
}
