using System.Collections;
using System.Collections.Generic;
using KorvaEngine;

// The scene's question boxes: which box the server placed under which key for this game, the
// lane's box shown for the current key, and the boxes the ball opened, each reported to the
// server at once with its kind's sound a second later.
public class QuestionBoxController : MonoBehaviour
{
    const float SoundDelay = 1f;
    const int BonusKind = 4;

    public static QuestionBoxController Instance;

    public LaneQuestionBox box;
    // One per opened-box kind, in the order the kinds choose them (kind 0 the second, 1 the first).
    public AudioClip firstClip;
    public AudioClip secondClip;
    public AudioClip thirdClip;
    public AudioClip fourthClip;
    public AudioClip fifthClip;

    readonly Dictionary<byte, QuestionBoxInfo> m_Placement = new Dictionary<byte, QuestionBoxInfo>();
    readonly List<QuestionBoxReward> m_Opened = new List<QuestionBoxReward>();

    public static QuestionBoxController GetInstance() { return Instance; }

    void Awake()
    {
        Instance = this;
        m_Placement.Clear();
        HideBox();
    }

    void OnDestroy()
    {
        if (Instance == this)
            Instance = null;
    }

    void HideBox()
    {
        if (box != null)
            box.Hide();
    }

    // A match or stage is being prepared.
    public void Reset()
    {
        m_Placement.Clear();
        HideBox();
    }

    // The server's placement for the game: key -> box id.
    public void SetBoxes(Dictionary<byte, int> boxes)
    {
        m_Placement.Clear();
        m_Opened.Clear();
        HideBox();
        if (boxes == null)
            return;
        foreach (KeyValuePair<byte, int> pair in boxes)
            AddBox(pair.Key, pair.Value);
    }

    // A box the table does not know is kept as an empty placement, which shows nothing.
    public void AddBox(byte key, int boxId)
    {
        m_Placement[key] = QuestionBoxTable.GetInstance().Find(boxId);
    }

    public QuestionBoxInfo GetBox(byte key)
    {
        QuestionBoxInfo row;
        return m_Placement.TryGetValue(key, out row) ? row : null;
    }

    // The lane's box for the key, shown only when it is wanted, the key holds a known box and the
    // player has played before (experience above 0).
    public void ShowFor(byte key, bool wanted)
    {
        QuestionBoxInfo row = GetBox(key);
        if (box == null)
            return;
        if (row != null && wanted && PlayerData.GetInstance().money > 0)
            box.Show(new QuestionBoxReward(key, row));
        else
            box.Hide();
    }

    // The lane's box was opened by the ball.
    public void Collect(QuestionBoxReward reward)
    {
        if (reward == null)
        {
            Debug.LogWarning("QuestionBoxController: a box without a reward was collected");
            return;
        }
        Debug.Log("QuestionBoxController: collected reward " + reward.id);
        OnBoxOpened(reward);
    }

    public void OnBoxOpened(QuestionBoxReward reward)
    {
        ServerConnectionManager connection = ServerConnectionManager.GetInstance();
        if (connection != null)
            connection.Request3047(reward.id);
        else
            Debug.LogWarning("QuestionBoxController: no server connection to report box " + reward.id);
        m_Opened.Add(reward);
        if (reward.Kind == BonusKind)
            MarkCurrentThrowerBonus();
        AudioClip clip = ClipOfKind(reward.Kind);
        if (clip != null)
            StartCoroutine(MakeSoundRoutine(clip));
    }

    // The bonus box goes to whoever throws now.
    static void MarkCurrentThrowerBonus()
    {
        TurnController turns = TurnController.Instance;
        GameSession thrower = turns != null ? turns.GetCurrentPlayer() : null;
        if (thrower == null)
        {
            Debug.LogWarning("QuestionBoxController: a bonus box was opened with no thrower on the lane");
            return;
        }
        turns.MarkThrowerBonus(thrower);
    }

    AudioClip ClipOfKind(int kind)
    {
        switch (kind)
        {
            case 0: return secondClip;
            case 1: return firstClip;
            case 2: return thirdClip;
            case 3: return fourthClip;
            case 4: return fifthClip;
            default: return null;
        }
    }

    public IEnumerator MakeSoundRoutine(AudioClip clip)
    {
        return QuestionBoxSoundRoutine(clip);
    }

    // Waits a second of game time, then plays the clip once as an effect.
    static IEnumerator QuestionBoxSoundRoutine(AudioClip clip)
    {
        yield return new WaitForSeconds(SoundDelay);
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null)
            sound.PlayEffect(clip);
        else
            Debug.LogWarning("QuestionBoxController: no sound manager for the box's sound");
    }

    public void ClearOpened() { m_Opened.Clear(); }
    public int GetOpenedCount() { return m_Opened.Count; }
    public int GetCollectedCount() { return m_Opened.Count; }
    public QuestionBoxReward[] Open() { return m_Opened.ToArray(); }
}
