using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The voice commentary of a game on the lane. It watches the game record, the ball, the pin deck,
// the turn controller and the players' sheets, requests calls at the moments of a throw, and
// speaks one request at a time (its variant, perhaps after an exclamation) through the sound
// manager at each clip's volume.
public class Announcer : MonoBehaviour
{
    public const int InterruptPriority = 2;
    public const int IdleOnlyPriority = -2;
    // Seconds between the ball stopping and its outcome's call, unless the scene sets its own.
    public const float OutcomeDelay = 0.5f;

    public Ball ball;
    public PinDeck pinDeck;
    public Announcement gameStart;
    public Announcement leadingSlightly;
    public Announcement leadingClearly;
    public Announcement trailing;
    // Indexed by streak length - 1: strike, double, and so on.
    public Announcement[] strikeStreak;
    public Announcement fewPins;
    public Announcement somePins;
    public Announcement manyPins;
    public Announcement spare;
    public Announcement openFrame;
    public Announcement tookLead;
    public Announcement lostLead;
    public Announcement gutter;
    public Announcement itemEvent;
    public Announcement firstRollRelease;
    public Announcement laterRollRelease;
    public Announcement gameEnd;
    public Announcement won;
    public Announcement lost;
    public Announcement draw;
    public Announcement opponentStrike;
    public Announcement opponentSpare;
    public Announcement opponentGutter;
    public AudioClip spareEffect;
    // Indexed by streak length - 1.
    public AudioClip[] strikeEffects;
    // Exclamations that may precede a call.
    public AudioClip[] prefixClips;
    public VoiceVolumeGroup[] volumeGroups;
    // Pins still falling count as standing: a lane whose pins settle later than the default
    // allows sets the time they take, or a strike would be called as a count.
    public float outcomeDelay = OutcomeDelay;

    // The connection whose in-game item events this announcer listens to.
    ServerConnectionManager connection;
    GameSession localPlayer;
    // The last player seen who is not the local one.
    GameSession opponent;
    AudioSource speakingSource;
    AudioClip speakingClip;
    readonly Queue<AudioClip> voiceQueue = new Queue<AudioClip>();
    // Requests in priority order, highest first.
    public readonly LinkedList<Announcement> pending = new LinkedList<Announcement>();
    readonly Dictionary<AudioClip, float> clipVolumes = new Dictionary<AudioClip, float>();
    bool wasRunning;
    int lastTurnCounter;
    bool wasOnLane;
    bool wasFinished;
    // Game time of the throw's outcome call; 0 when none is due.
    float outcomeTime;
    int lastLocalScore;
    int lastOpponentScore;

    void Start()
    {
        connection = ServerConnectionManager.GetInstance();
        if (connection != null)
            connection.OnPlayerValue += OnItemEvent;
        if (volumeGroups == null)
            return;
        foreach (VoiceVolumeGroup group in volumeGroups)
        {
            if (group == null || group.clips == null)
                continue;
            foreach (AudioClip clip in group.clips)
            {
                if (clip == null)
                    continue;
                // A clip listed in a second group keeps the first group's volume.
                if (clipVolumes.ContainsKey(clip))
                    Debug.LogWarning("Announcer: clip " + clip.name + " is in two volume groups; the first one's volume stays");
                else
                    clipVolumes.Add(clip, group.volume);
            }
        }
    }

    void OnDestroy()
    {
        if (connection != null)
            connection.OnPlayerValue -= OnItemEvent;
    }

    void Update()
    {
        InGameItemController items = InGameItemController.GetInstance();
        bool running = items != null && items.running;
        if (running != wasRunning)
        {
            if (running)
                GameStarted();
            else
                GameEnded(items);
            wasRunning = running;
        }
        if (wasRunning)
        {
            WatchThrow(items);
            WatchLead();
        }
        Speak();
        if (pending.Count > 0 && !IsSpeaking())
            ProcessNext();
    }

    void OnTriggerEnter(Collider other)
    {
        if (other.CompareTag(LaneTags.Ball))
            BallStopped();
    }

    public void OnItemEvent(int userId, bool flag, int code, int value)
    {
        if (userId == PlayerData.GetInstance().userId)
            Announce(itemEvent);
    }

    public void Announce(Announcement entry)
    {
        if (entry == null)
            return;
        int priority = entry.priority;
        if (priority == InterruptPriority)
        {
            pending.Clear();
            pending.AddLast(entry);
            ProcessNext();
            return;
        }
        if (priority == IdleOnlyPriority && pending.Count > 0)
            return;
        if (pending.Count == 0)
        {
            pending.AddLast(entry);
            return;
        }
        // The first request of this priority or lower goes with all after it: a request that
        // outranks every pending one replaces them all, rather than being dropped.
        LinkedListNode<Announcement> node = pending.First;
        while (node != null && node.Value.priority > priority)
            node = node.Next;
        if (node == null)
            return;
        while (node != null)
        {
            LinkedListNode<Announcement> next = node.Next;
            pending.Remove(node);
            node = next;
        }
        pending.AddLast(entry);
    }

    // The waiting requests, highest priority first.
    public Announcement[] GetPending()
    {
        var copy = new Announcement[pending.Count];
        pending.CopyTo(copy, 0);
        return copy;
    }

    public AudioClip[] GetVoiceQueue() { return voiceQueue.ToArray(); }
    public AudioClip GetSpeakingClip() { return speakingClip; }

    public bool IsSpeaking()
    {
        return speakingSource != null && speakingSource.isPlaying || voiceQueue.Count > 0;
    }

    void GameStarted()
    {
        lastTurnCounter = 0;
        outcomeTime = 0f;
        lastLocalScore = 0;
        lastOpponentScore = 0;
        localPlayer = null;
        opponent = null;
        speakingSource = null;
        speakingClip = null;
        voiceQueue.Clear();
        pending.Clear();
        TurnController turns = TurnController.Instance;
        if (turns != null)
        {
            foreach (GameSession session in turns.GetPlayers())
            {
                if (session.IsLocalPlayerTurn())
                    localPlayer = session;
                else
                    opponent = session;
            }
        }
        Announce(gameStart);
    }

    void GameEnded(InGameItemController items)
    {
        lastTurnCounter = 0;
        outcomeTime = 0f;
        Announce(gameEnd);
        if (items != null && items.IsLocalWinner())
            Announce(won);
        else if (items != null && items.IsOpponentWinner())
            Announce(lost);
        else
            Announce(draw);
    }

    static GameSession CurrentThrower()
    {
        TurnController turns = TurnController.Instance;
        return turns != null ? turns.GetCurrentPlayer() : null;
    }

    static bool IsLocal(GameSession session)
    {
        return session != null && session.IsLocalPlayerTurn();
    }

    static int TotalOf(GameSession session)
    {
        return session.Sheet != null ? session.Sheet.Total : 0;
    }

    void WatchThrow(InGameItemController items)
    {
        bool onLane = ball != null && ball.IsOnLane();
        bool finished = ball != null && ball.IsFinished();
        GameSession thrower = CurrentThrower();
        if (items.turnCounter != lastTurnCounter)
        {
            if (IsLocal(thrower) && thrower.GetCurrentRollCount() == 0)
                TurnStart();
        }
        else if (!wasOnLane && onLane)
        {
            BallReleased(thrower);
        }
        else if (wasOnLane && !wasFinished && finished)
        {
            BallStopped();
        }
        else if (outcomeTime > 0f && Time.time >= outcomeTime)
        {
            Outcome(thrower);
        }
        lastTurnCounter = items.turnCounter;
        wasOnLane = onLane;
        wasFinished = finished;
    }

    void TurnStart()
    {
        if (localPlayer == null || opponent == null)
            return;
        if (localPlayer.GetFrameNumber() <= 1 && opponent.GetFrameNumber() <= 1)
            return;
        int difference = TotalOf(localPlayer) - TotalOf(opponent);
        if (difference > 20)
            Announce(leadingClearly);
        else if (difference >= 1)
            Announce(leadingSlightly);
        else if (difference >= -20 && difference <= -1)
            Announce(trailing);
    }

    void WatchLead()
    {
        if (localPlayer == null || opponent == null)
            return;
        int local = TotalOf(localPlayer);
        int other = TotalOf(opponent);
        if (lastLocalScore < lastOpponentScore && local > other)
            Announce(tookLead);
        if (lastLocalScore > lastOpponentScore && local < other)
            Announce(lostLead);
        lastLocalScore = local;
        lastOpponentScore = other;
    }

    void BallReleased(GameSession thrower)
    {
        if (!IsLocal(thrower))
            return;
        Announce(thrower.GetCurrentRollCount() == 0 ? firstRollRelease : laterRollRelease);
    }

    void BallStopped()
    {
        outcomeTime = Time.time + outcomeDelay;
        if (ball != null && ball.IsInGutter())
            Announce(IsLocal(CurrentThrower()) ? gutter : opponentGutter);
    }

    // The roll in progress is not on the sheet yet: the standing pins tell its outcome.
    void Outcome(GameSession thrower)
    {
        outcomeTime = 0f;
        FrameRecord frame = thrower != null && thrower.Sheet != null ? thrower.Sheet.CurrentFrame() : null;
        if (frame == null || pinDeck == null)
            return;
        int standing = pinDeck.CountStanding();
        if (frame.GetRollCount() == 0)
        {
            if (standing == 0)
                StrikeCall(thrower);
            else
                CountCall(frame.PinCount - standing);
        }
        else if (frame.LastRollStrike)
        {
            if (standing == 0)
                StrikeCall(thrower);
        }
        else if (standing == 0)
        {
            SpareCall(thrower);
        }
        else
        {
            OpenCall(thrower);
        }
    }

    void StrikeCall(GameSession thrower)
    {
        int streak = thrower.Sheet.StrikeStreak + 1;
        if (strikeStreak == null || streak > strikeStreak.Length)
            return;
        Announce(IsLocal(thrower) ? strikeStreak[streak - 1] : opponentStrike);
        if (strikeEffects != null && streak <= strikeEffects.Length)
            PlayEffect(strikeEffects[streak - 1]);
    }

    void SpareCall(GameSession thrower)
    {
        Announce(IsLocal(thrower) ? spare : opponentSpare);
        PlayEffect(spareEffect);
    }

    void OpenCall(GameSession thrower)
    {
        if (IsLocal(thrower))
            Announce(openFrame);
    }

    void CountCall(int knocked)
    {
        if (knocked >= 1 && knocked <= 3)
            Announce(fewPins);
        else if (knocked >= 4 && knocked <= 6)
            Announce(somePins);
        else if (knocked >= 7 && knocked <= 9)
            Announce(manyPins);
    }

    static void PlayEffect(AudioClip clip)
    {
        SoundManager sounds = SoundManager.GetInstance();
        if (clip != null && sounds != null)
            sounds.PlayEffect(clip);
    }

    void ProcessNext()
    {
        if (pending.Count == 0)
            return;
        StopSpeaking();
        Announcement next = pending.First.Value;
        pending.RemoveFirst();
        if (next.variants == null || next.variants.Length == 0)
            return;
        AudioClip clip = next.variants[Random.Range(0, next.variants.Length)];
        AudioClip prefix = PrefixFor(next.prefixChance);
        if (prefix != null)
            voiceQueue.Enqueue(prefix);
        voiceQueue.Enqueue(clip);
    }

    void StopSpeaking()
    {
        voiceQueue.Clear();
        if (speakingClip == null)
            return;
        SoundManager sounds = SoundManager.GetInstance();
        if (sounds != null)
            sounds.Stop(speakingClip);
        speakingSource = null;
        speakingClip = null;
    }

    AudioClip PrefixFor(int chance)
    {
        if (prefixClips == null || prefixClips.Length == 0)
            return null;
        int draw = Random.Range(1, 100);
        return chance >= draw ? prefixClips[Random.Range(0, prefixClips.Length)] : null;
    }

    void Speak()
    {
        if (speakingSource != null && speakingSource.isPlaying)
            return;
        if (voiceQueue.Count == 0)
        {
            speakingClip = null;
            return;
        }
        AudioClip clip = voiceQueue.Dequeue();
        SoundManager sounds = SoundManager.GetInstance();
        if (clip == null || sounds == null)
            return;
        float volume;
        if (!clipVolumes.TryGetValue(clip, out volume))
            volume = 1.0f;
        sounds.PlayEffectAtVolume(clip, volume);
        sounds.GetSource(clip, out speakingSource);
        speakingClip = clip;
        // The time lets a capture of the mix be matched against the clip.
        Debug.Log("Announcer: says " + clip.name + " at " + Time.realtimeSinceStartup.ToString("0.000", CultureInfo.InvariantCulture));
    }
}
