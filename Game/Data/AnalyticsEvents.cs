using KorvaEngine;

// The game's fixed analytics hits, sent through the scene's analytics client (none without one).
// Each tracking call flushes the queue: one sending loop takes every hit queued meanwhile.
public class AnalyticsEvents
{
    const string Category = "Game";
    static AnalyticsEvents sInstance;

    WAUserTiming m_PlayTiming;

    public static AnalyticsEvents GetInstance()
    {
        if (sInstance == null)
            sInstance = new AnalyticsEvents();
        return sInstance;
    }

    static void Track(string action, string label)
    {
        WebAnalytics client = WebAnalytics.instance;
        if (client == null)
            return;
        client.TrackEvent(new WAEvent(Category, action, label));
        client.Send();
    }

    public void OnBoot() { Track("Boot", null); }

    public void BeginPlayTiming()
    {
        m_PlayTiming = new WAUserTiming(Category, "Play");
        m_PlayTiming.Start();
    }

    public void EndPlayTiming(string label)
    {
        WebAnalytics client = WebAnalytics.instance;
        if (m_PlayTiming != null && client != null)
        {
            m_PlayTiming.Stop();
            client.TrackTiming(m_PlayTiming);
        }
        m_PlayTiming = null;
        Track("PlayEnd", label);
    }

    public void OnSlotMachine(string ticketType) { Track("SlotMachine", ticketType); }

    public void OnRoulette() { Track("Roulette", null); }

    // The price as the store gives it, in text; one that is not a number is sent as 0.
    public void OnPurchase(string price)
    {
        WebAnalytics client = WebAnalytics.instance;
        if (client == null)
            return;
        decimal value;
        if (!decimal.TryParse(price, System.Globalization.NumberStyles.Number, System.Globalization.CultureInfo.InvariantCulture, out value))
            value = 0m;
        client.TrackItem(new WAItem(Category, "Purchase", price, value));
        client.Send();
    }

    public void OnInviteSent() { Track("InviteSent", null); }

    public void OnInviteCount(int count) { Track("InviteCount", count.ToString()); }
}
