using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The equipment roulette: a wheel of ten pieces from the roulette table (a ball prize the player
// lacks on piece 4), a single and a multiple spin. A spin sends request 3045 and turns the wheel
// until the server's result has come (two seconds at least), goes on to the next pass of 180
// degrees and eases the first piece, which shows the result, under the pointer with an
// overshoot; the result shows for two seconds before the phase is called back. A result that
// never comes ends the spin after a time limit instead of turning the wheel for ever.
public class PanelRoulette : PanelBase
{
    public const int MaxMultipleSpins = 10;
    public const int PieceCount = 10;
    public const float PieceDegrees = 36f;
    public const float DegreesPerSecond = 700f;
    public const float MinimumSpinSeconds = 2f;
    // The most the wheel turns between the result and the landing: one pass to 180 degrees.
    public const float LongestAlignmentSeconds = 360f / DegreesPerSecond;
    public const float LandingSeconds = 1f;
    public const float Overshoot = 0.5f;
    // A spin whose result has not come by then is given up.
    public const float ResultTimeoutSeconds = 20f;
    public const string WheelRootName = "WheelRoot";
    public const string CountKey = "RouletteCount";
    public const int PrizeCount = 4;
    public static readonly Color NotOwnedTint = new Color(0.5882353f, 0.50980395f, 0.50980395f, 1f);

    public enum State { Idle = 0, Spinning = 1, Result = 2 }

    // An object whose animation and visibility follow the state.
    [Serializable]
    public class StateGroup
    {
        public GameObject gameObject;
        public Animation animation;
        public string[] clipNames = new string[3];
        public bool[] active = new bool[3];
    }

    [Serializable]
    public class BallPrize
    {
        public UITexture picture;
        public GameObject modelHolder;
    }

    public StateGroup[] stateGroups = new StateGroup[0];
    public BallPrize[] ballPrizes = new BallPrize[PrizeCount];
    // The wheel's parent; the turning root is made under it on the first opening. Without a piece
    // prefab the wheel is drawn in one piece and turns as a whole.
    public Transform wheel;
    public GameObject piecePrefab;
    public GameObject singleSpinButton;
    public GameObject multipleSpinButton;
    public UILabel singlePriceLabel;
    public UILabel multiplePriceLabel;
    public UILabel multipleCountLabel;
    public AudioClip startClip;
    public AudioClip loopClip;
    public AudioClip stopClip;
    // Indexed by reward sound: kind 1, kind 2, kind 5.
    public AudioClip[] rewardClips = new AudioClip[3];
    public PanelRouletteResult resultView;
    public GameObject buttonArea;
    public GameObject multipleButtonArea;
    public GameObject resultArea;
    public GameObject resultMarker;
    // The older single result line, written when there is no result view.
    public UILabel resultLabel;
    public const string ResultKey = "RouletteResult";

    Transform wheelRoot;
    readonly List<GameObject> pieces = new List<GameObject>();
    GameObject firstPiece;
    readonly List<GameObject> prizeModels = new List<GameObject>();
    Action<int> spinHandler;
    Action spinStopped;
    Action resultShown;
    CReward result;
    bool resultArrived;
    State state;
    float spinStartTime;
    int spinSpeed;
    float previousSine;
    // The wheel's z angle as it reads back (0 to 360), kept here too so that a screen without a
    // wheel still spins and lands.
    float wheelAngle;

    void Start()
    {
        if (singleSpinButton != null)
            UIEventListener.Get(singleSpinButton).onClick = OnClickButton;
        if (multipleSpinButton != null)
            UIEventListener.Get(multipleSpinButton).onClick = OnClickButton;
    }

    public int GetState() { return (int)state; }
    public Transform GetWheelRoot() { return wheelRoot; }
    public List<GameObject> GetPieces() { return pieces; }
    public GameObject GetFirstPiece() { return firstPiece; }

    public override void OnOpen(bool firstTime)
    {
        if (wheelRoot == null)
        {
            if (piecePrefab != null)
            {
                piecePrefab.SetActive(false);
                var root = new GameObject(WheelRootName);
                root.layer = gameObject.layer;
                GameUtil.SetParentKeepLocal(root.transform, wheel != null ? wheel : transform);
                wheelRoot = root.transform;
            }
            else
            {
                wheelRoot = wheel;
            }
        }
        WritePrices();
        LoadPrizes();
        BuildWheel();
    }

    public override void OnClose()
    {
        foreach (GameObject model in prizeModels)
        {
            if (model != null)
                DestroyImmediate(model);
        }
        prizeModels.Clear();
    }

    // The spins the balance pays for, at most ten; none when the divisor is not positive (a table
    // without a price must not divide by zero).
    public static int MultipleSpins()
    {
        int divisor = RandomTable.GetDrawCost();
        if (divisor <= 0)
            return 0;
        return (int)Math.Min(PlayerData.GetInstance().currency0 / divisor, MaxMultipleSpins);
    }

    // The multiple spin's labels: the spins paid for, or ten when the balance pays for none.
    public static int LabelledSpins()
    {
        int count = MultipleSpins();
        return count == 0 ? MaxMultipleSpins : count;
    }

    void OnClickButton(GameObject clicked)
    {
        if (spinHandler == null || state != State.Idle)
            return;
        if (clicked == singleSpinButton)
            spinHandler(1);
        else if (clicked == multipleSpinButton && RandomTable.GetDrawCost() > 0)
            spinHandler(MultipleSpins());
    }

    public void SetSpinHandler(Action<int> handler)
    {
        spinHandler = handler;
        WritePrices();
        SetState(State.Idle);
    }

    void WritePrices()
    {
        int price = GameConfig.GetInstance().LotteryDrawCost;
        int count = LabelledSpins();
        if (singlePriceLabel != null)
            singlePriceLabel.text = price.ToString(CultureInfo.InvariantCulture);
        if (multiplePriceLabel != null)
            multiplePriceLabel.text = ((long)price * count).ToString(CultureInfo.InvariantCulture);
        if (multipleCountLabel != null)
            multipleCountLabel.text = Localization.instance.Format(CountKey, count);
    }

    static List<CReward> Prizes()
    {
        List<CReward> balls = RandomTable.GetInstance().GetKind4Entries();
        return balls.Count > PrizeCount ? balls.GetRange(0, PrizeCount) : balls;
    }

    void LoadPrizes()
    {
        List<CReward> prizes = Prizes();
        for (int i = 0; i < prizes.Count && i < ballPrizes.Length; ++i)
        {
            BallPrize prize = ballPrizes[i];
            BallInfo ball = BallInfoManager.GetInstance().GetBallInfo(prizes[i].itemId);
            if (prize == null || ball == null)
                continue;
            bool owned = PlayerEquipment.GetInstance().HasBall(ball.id);
            if (prize.picture != null)
            {
                prize.picture.mainTexture = BallPicture.Load(ball.id);
                prize.picture.color = owned ? Color.white : NotOwnedTint;
            }
            if (prize.modelHolder == null)
                continue;
            // The ball bundle's turning model, as the ball shop shows it.
            GameObject model = BallPicture.Model(ball);
            if (model == null)
                continue;
            var made = (GameObject)Instantiate(model);
            GameUtil.SetParentKeepLocal(made.transform, prize.modelHolder.transform);
            prizeModels.Add(made);
        }
    }

    public void BuildWheel()
    {
        wheelAngle = 0f;
        if (wheelRoot == null)
            return;
        wheelRoot.localEulerAngles = Vector3.zero;
        foreach (GameObject piece in pieces)
        {
            if (piece != null)
                DestroyImmediate(piece);
        }
        pieces.Clear();
        firstPiece = null;
        if (piecePrefab == null)
            return;
        List<CReward> prizes = Prizes();
        bool allOwned = prizes.TrueForAll(p => PlayerEquipment.GetInstance().HasBall(p.itemId));
        // The table's other entries; its balls come onto the wheel only as the prize piece.
        var entries = new List<CReward>(RandomTable.GetInstance().GetAll()).FindAll(e => (int)e.rewardType != 4);
        var balls = new List<CReward>(prizes);
        for (int i = 0; i < PieceCount; ++i)
        {
            List<CReward> from = i == 4 && !allOwned ? balls : entries;
            if (from.Count == 0)
            {
                Debug.LogWarning("roulette: the table has too few entries for piece " + i);
                continue;
            }
            int pick = KorvaEngine.Random.Range(0, from.Count);
            CReward entry = from[pick];
            from.RemoveAt(pick);
            var made = (GameObject)Instantiate(piecePrefab);
            GameUtil.SetParentKeepLocal(made.transform, wheelRoot);
            PanelRoulettePiece piece = made.GetComponent<PanelRoulettePiece>();
            if (piece != null)
                piece.Init(entry, i);
            made.SetActive(true);
            pieces.Add(made);
            if (i == 0)
                firstPiece = made;
        }
        Debug.Log("roulette: a wheel of " + pieces.Count + " pieces" + (allOwned ? ", every ball prize owned" : ""));
    }

    // stopped runs once the wheel has landed on the server's result.
    public void StartSpin(Action stopped)
    {
        spinStopped = stopped;
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null)
        {
            if (startClip != null)
                sound.PlayEffect(startClip);
            if (loopClip != null)
                sound.PlayClip(loopClip, true, true);
        }
        PopupController.GetInstance().ShowPopupB();
        resultArrived = false;
        SetState(State.Spinning);
        ServerConnectionManager.GetInstance().Request3045();
    }

    public void SetResult(RouletteResultType type, CReward reward)
    {
        resultArrived = true;
        result = reward;
        for (int i = 0; i < pieces.Count; ++i)
        {
            PanelRoulettePiece piece = pieces[i] != null ? pieces[i].GetComponent<PanelRoulettePiece>() : null;
            if (piece == null)
                continue;
            piece.Show(pieces[i] == firstPiece ? reward : RandomTable.GetInstance().PickRandom());
        }
    }

    // shown runs two seconds after the result has been shown.
    public void ShowResult(Action shown)
    {
        resultShown = shown;
        SetState(State.Result);
        StartCoroutine(ResultCoroutine());
    }

    void SetState(State value)
    {
        state = value;
        switch (value)
        {
            case State.Idle:
                PopupController.GetInstance().ClosePopup();
                SetActive(buttonArea, true);
                SetActive(multipleButtonArea, true);
                SetActive(resultArea, false);
                SetActive(resultMarker, false);
                break;
            case State.Spinning:
                StopAllCoroutines();
                StartCoroutine(SpinCoroutine());
                break;
            case State.Result:
                if (resultView != null)
                    resultView.Show(result);
                else if (resultLabel != null && result != null)
                    resultLabel.text = Localization.instance.Format(ResultKey, (int)result.rewardType, result.itemId, result.amount);
                SetActive(buttonArea, false);
                SetActive(multipleButtonArea, false);
                SetActive(resultArea, true);
                SetActive(resultMarker, true);
                break;
        }
        int index = (int)value;
        foreach (StateGroup group in stateGroups)
        {
            if (group == null || group.gameObject == null)
                continue;
            bool active = group.active != null && index < group.active.Length && group.active[index];
            group.gameObject.SetActive(active);
            string clip = group.clipNames != null && index < group.clipNames.Length ? group.clipNames[index] : null;
            if (active && group.animation != null && !string.IsNullOrEmpty(clip))
            {
                group.animation.Stop();
                group.animation.Play(clip);
            }
        }
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }

    float Angle()
    {
        return wheelAngle;
    }

    void SetAngle(float degrees)
    {
        wheelAngle = Mathf.Repeat(degrees, 360f);
        if (wheelRoot != null)
            wheelRoot.localEulerAngles = new Vector3(0f, 0f, degrees);
    }

    static float Sine(float degrees)
    {
        return Mathf.Sin(degrees * 0.017453292f);
    }

    // The overshooting ease from start to end at t (0 to 1).
    public static float EaseOutBack(float start, float end, float t)
    {
        float u = t - 1f;
        return start + (end - start) * (u * u * ((Overshoot + 1f) * u + Overshoot) + 1f);
    }

    IEnumerator SpinCoroutine()
    {
        spinStartTime = Time.time;
        spinSpeed = (int)DegreesPerSecond;
        while (Time.time - spinStartTime < MinimumSpinSeconds || !resultArrived)
        {
            if (!resultArrived && Time.time - spinStartTime >= ResultTimeoutSeconds)
            {
                GiveUp();
                yield break;
            }
            SetAngle(Angle() - spinSpeed * Time.deltaTime);
            yield return null;
        }
        previousSine = Sine(Angle());
        while (true)
        {
            SetAngle(Angle() - spinSpeed * Time.deltaTime);
            float sine = Sine(Angle());
            if (previousSine < 0f && sine > 0f)
                break;
            previousSine = sine;
            yield return null;
        }
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null)
        {
            if (loopClip != null)
                sound.Stop(loopClip);
            if (stopClip != null)
                sound.PlayEffect(stopClip);
        }
        float start = Angle();
        float t = Time.deltaTime;
        while (t < LandingSeconds)
        {
            SetAngle(EaseOutBack(start, 0f, t / LandingSeconds));
            yield return null;
            t += Time.deltaTime;
        }
        SetAngle(0f);
        Action stopped = spinStopped;
        spinStopped = null;
        if (stopped != null)
            stopped();
    }

    // The result was lost on the way (the connection keeper dropped the request or its answer).
    void GiveUp()
    {
        Debug.LogWarning("roulette: no result " + ResultTimeoutSeconds.ToString(CultureInfo.InvariantCulture) +
                         " s after the spin request; the spin is given up");
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && loopClip != null)
            sound.Stop(loopClip);
        spinStopped = null;
        SetAngle(0f);
        SetState(State.Idle);
    }

    IEnumerator ResultCoroutine()
    {
        yield return new WaitForSeconds(1f);
        PlayRewardClip(result != null ? (int)result.rewardType : 0);
        yield return new WaitForSeconds(1f);
        Action shown = resultShown;
        resultShown = null;
        if (shown != null)
            shown();
    }

    public void PlayRewardClip(int kind)
    {
        int index = kind == 1 ? 0 : kind == 2 ? 1 : kind == 5 ? 2 : -1;
        SoundManager sound = SoundManager.GetInstance();
        if (index < 0 || sound == null || rewardClips == null || index >= rewardClips.Length || rewardClips[index] == null)
            return;
        sound.PlayEffect(rewardClips[index]);
    }
}
