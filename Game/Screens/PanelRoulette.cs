using System;
using System.Collections;
using System.Globalization;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The roulette's screen: a single and a multiple spin button hand the phase the spins asked for;
// a spin sends request 3045, turns the wheel until the server's result has come (two seconds at
// least), lands it and calls the phase back; the result shows for a second before the next call.
public class PanelRoulette : PanelBase
{
    public const int MaxMultipleSpins = 10;
    public const float DegreesPerSecond = 700f;
    public const float MinimumSpinSeconds = 2f;
    public const float LandingSeconds = 1f;
    public const string ResultKey = "RouletteResult";

    public GameObject singleSpinButton;
    public GameObject multipleSpinButton;
    public UILabel singlePriceLabel;
    public UILabel multiplePriceLabel;
    public Transform wheel;
    public GameObject buttonArea;
    public GameObject resultArea;
    public UILabel resultLabel;
    public AudioClip startClip;
    public AudioClip stopClip;
    public AudioClip rewardClip;

    Action<int> spinHandler;
    Action spinStopped;
    Action resultShown;
    bool resultArrived;
    CReward result;
    int state;

    void Start()
    {
        if (singleSpinButton != null)
            UIEventListener.Get(singleSpinButton).onClick = OnClickButton;
        if (multipleSpinButton != null)
            UIEventListener.Get(multipleSpinButton).onClick = OnClickButton;
    }

    public int GetState() { return state; }

    // The spins the balance pays for, at most ten; none for a price of 0 or less.
    public static int MultipleSpins()
    {
        int price = GameConfig.GetInstance().LotteryDrawCost;
        if (price <= 0)
            return 0;
        return (int)Math.Min(PlayerData.GetInstance().currency0 / price, MaxMultipleSpins);
    }

    void OnClickButton(GameObject clicked)
    {
        if (spinHandler == null || state != 0)
            return;
        if (clicked == singleSpinButton)
            spinHandler(1);
        else if (clicked == multipleSpinButton)
            spinHandler(MultipleSpins());
    }

    public void SetSpinHandler(Action<int> handler)
    {
        spinHandler = handler;
        WritePrices();
        SetState(0);
    }

    void WritePrices()
    {
        int price = GameConfig.GetInstance().LotteryDrawCost;
        int count = MultipleSpins();
        if (count == 0)
            count = MaxMultipleSpins;
        if (singlePriceLabel != null)
            singlePriceLabel.text = price.ToString(CultureInfo.InvariantCulture);
        if (multiplePriceLabel != null)
            multiplePriceLabel.text = ((long)price * count).ToString(CultureInfo.InvariantCulture);
    }

    // stopped runs once the wheel has landed on the server's result.
    public void StartSpin(Action stopped)
    {
        spinStopped = stopped;
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && startClip != null)
            sound.PlayEffect(startClip);
        PopupController.GetInstance().ShowPopupB();
        resultArrived = false;
        SetState(1);
        StopAllCoroutines();
        StartCoroutine(Spin());
        ServerConnectionManager.GetInstance().Request3045();
    }

    public void SetResult(RouletteResultType type, CReward reward)
    {
        resultArrived = true;
        result = reward;
    }

    // shown runs a second after the result has been shown.
    public void ShowResult(Action shown)
    {
        resultShown = shown;
        SetState(2);
        StartCoroutine(ShowResultRoutine());
    }

    IEnumerator Spin()
    {
        float started = Time.time;
        while (Time.time - started < MinimumSpinSeconds || !resultArrived)
        {
            Turn(-DegreesPerSecond * Time.deltaTime);
            yield return null;
        }
        PopupController.GetInstance().ClosePopup();
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && stopClip != null)
            sound.PlayEffect(stopClip);
        float from = wheel != null ? wheel.localEulerAngles.z : 0f;
        float landing = 0f;
        while (landing < LandingSeconds)
        {
            landing += Time.deltaTime;
            SetAngle(Mathf.Lerp(from, 360f, Mathf.Clamp01(landing / LandingSeconds)));
            yield return null;
        }
        SetAngle(0f);
        Action stopped = spinStopped;
        spinStopped = null;
        if (stopped != null)
            stopped();
    }

    IEnumerator ShowResultRoutine()
    {
        yield return new WaitForSeconds(1f);
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && rewardClip != null)
            sound.PlayEffect(rewardClip);
        yield return new WaitForSeconds(1f);
        Action shown = resultShown;
        resultShown = null;
        if (shown != null)
            shown();
    }

    void Turn(float degrees)
    {
        if (wheel != null)
            wheel.Rotate(0f, 0f, degrees);
    }

    void SetAngle(float degrees)
    {
        if (wheel != null)
            wheel.localEulerAngles = new Vector3(0f, 0f, degrees);
    }

    void SetState(int value)
    {
        state = value;
        if (buttonArea != null)
            buttonArea.SetActive(value == 0);
        if (resultArea != null)
            resultArea.SetActive(value == 2);
        if (value == 0)
            PopupController.GetInstance().ClosePopup();
        if (value == 2 && resultLabel != null && result != null)
            resultLabel.text = Localization.instance.Format(ResultKey, (int)result.rewardType, result.itemId, result.amount);
    }
}
