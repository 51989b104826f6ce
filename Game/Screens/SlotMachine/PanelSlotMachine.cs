using System;
using System.Collections;
using KorvaEngine;

// The slot machine's screen. It never talks to the server: the phase opens it with a callback
// that takes the spins asked for (1 from the lever, 10 from the ten-spin button), starts each spin
// and hands back the server's result, which the screen plays out (the reels stop on its icons,
// the multiplier rolls and settles, the win display counts the prize up) before it calls the
// phase back.
public class PanelSlotMachine : PanelBase
{
    public const string RateKey = "SlotRate";
    public const float RevealDelay = 1.5f;
    public const float PrizeDelay = 1.0f;
    // The ticket option whose state views play their special clips.
    public const int SpecialOption = 3;

    // Hidden while the lever is held.
    public GameObject pullHint;
    public GameObject paytableButton;
    public UILabel rateLabel;
    public SlotMachineStateView[] stateViews = new SlotMachineStateView[0];
    public SlotMachineMultiplierRoller multiplierRoller;
    public SlotMachineResultView resultView;
    public SlotMachineLever lever;
    public SlotMachineReelSet reelSet;
    public SlotMachineTicketOptions ticketOptions;
    public GameObject freeSpinBadge;
    public PanelBase paytablePanel;

    Action<int> eventCallback;
    Action resultFinishedCallback;
    int state;
    int ticketPrice;
    int multiplier;
    int prize;
    int total;
    bool specialOption;
    int optionInForce = -1;
    int loggedState = -1;

    void Start()
    {
        if (paytableButton != null)
            UIEventListener.Get(paytableButton).onClick = OnPaytableButton;
        if (resultView != null)
            resultView.Hide();
    }

    public int GetState() { return state; }
    public int GetOptionInForce() { return optionInForce; }

    // The key of the first checked ticket option; -1 when none is checked.
    public int GetSelectedOption()
    {
        return ticketOptions != null ? ticketOptions.GetSelected() : -1;
    }

    public int GetEffectiveOption()
    {
        return PlayerData.GetInstance().freeSlotSpin ? 0 : GetSelectedOption();
    }

    // Applies the option at once, even when it is -1 (nothing checked), which shows price 0.
    public void Refresh()
    {
        optionInForce = -1;
        Apply(GetEffectiveOption());
    }

    public override void OnUpdate()
    {
        ApplyOption();
    }

    public void ApplyOption()
    {
        int option = GetEffectiveOption();
        if (option != optionInForce)
            Apply(option);
    }

    void Apply(int option)
    {
        optionInForce = option;
        specialOption = option == SpecialOption;
        SetState(state);
        if (lever != null)
            lever.ShowPrice(option);
        if (rateLabel != null)
        {
            // Truncated to two decimals, as the machine's plate shows it.
            long rate = SlotMachineInfoManager.GetInstance().GetRate((CommonDefine.SlotMachineTicketType)option);
            rateLabel.text = Localization.instance.Format(RateKey, (float)(rate / 10000) / 100f);
        }
    }

    public void SetState(int value)
    {
        state = value;
        if (value != loggedState)
        {
            loggedState = value;
            Debug.Log("slot machine: state " + value);
        }
        foreach (SlotMachineStateView view in stateViews)
        {
            if (view != null)
                ApplyStateView(view, value);
        }
    }

    void ApplyStateView(SlotMachineStateView view, int value)
    {
        if (view.target == null)
            return;
        if (!Flag(view.visible, value))
        {
            view.target.SetActive(false);
            return;
        }
        view.target.SetActive(true);
        if (view.animation == null)
            return;
        string clip = specialOption ? ClipName(view.specialClips, value) : null;
        if (string.IsNullOrEmpty(clip))
            clip = ClipName(view.normalClips, value);
        if (string.IsNullOrEmpty(clip))
            return;
        view.animation.Stop();
        view.animation.Play(clip);
    }

    static bool Flag(bool[] flags, int index)
    {
        return flags != null && index >= 0 && index < flags.Length && flags[index];
    }

    static string ClipName(string[] names, int index)
    {
        return names != null && index >= 0 && index < names.Length ? names[index] : null;
    }

    // Ready for a spin.
    public void Open(Action<int> onEvent)
    {
        if (ticketOptions != null)
            ticketOptions.Setup(OnTenSpins);
        PopupController.GetInstance().ClosePopup();
        if (freeSpinBadge != null)
            freeSpinBadge.SetActive(PlayerData.GetInstance().freeSlotSpin);
        eventCallback = onEvent;
        if (multiplierRoller != null)
            multiplierRoller.Reset();
        if (lever != null)
            lever.Enable(OnLeverPressed, OnLeverReleased, OnLeverPulled);
        if (reelSet != null)
            reelSet.StopAll();
        SetState(0);
    }

    void OnLeverPressed()
    {
        if (pullHint != null)
            pullHint.SetActive(false);
    }

    void OnLeverReleased()
    {
        if (pullHint != null)
            pullHint.SetActive(true);
    }

    void OnLeverPulled()
    {
        if (eventCallback != null)
            eventCallback(1);
    }

    void OnTenSpins()
    {
        if (eventCallback != null)
            eventCallback(10);
    }

    void OnPaytableButton(GameObject clicked)
    {
        if (clicked == paytableButton && paytablePanel != null)
            PanelManager.ShowPanel(paytablePanel);
    }

    // The request is out: the reels run until the result comes.
    public void BeginSpin()
    {
        if (multiplierRoller != null)
            multiplierRoller.Reset();
        if (lever != null)
            lever.Disable();
        SetState(1);
        if (reelSet != null)
            reelSet.SpinAll();
        PopupController.GetInstance().ShowPopupB();
    }

    // finished runs once, when the win display has closed.
    public void ShowResult(int resultKey, int price, int resultMultiplier, int resultPrize, Action finished)
    {
        ticketPrice = price;
        multiplier = resultMultiplier;
        prize = resultPrize;
        total = resultMultiplier * resultPrize;
        resultFinishedCallback = finished;
        // The answer is in: the waiting popup would hide the reels stopping.
        PopupController.GetInstance().ClosePopup();
        if (reelSet != null)
            reelSet.StopOn(resultKey, OnReelsStopped);
        else
            OnReelsStopped();
    }

    void OnReelsStopped()
    {
        RollMultiplier(ticketPrice);
    }

    void RollMultiplier(int price)
    {
        if (multiplierRoller != null)
            multiplierRoller.StartRoll(price);
        if (lever != null)
            lever.Disable();
        SetState(2);
        StartCoroutine(RevealAfterDelay());
    }

    IEnumerator RevealAfterDelay()
    {
        yield return new WaitForSeconds(RevealDelay);
        RevealMultiplier(multiplier);
    }

    void RevealMultiplier(int value)
    {
        if (multiplierRoller != null)
            multiplierRoller.StopAt(value);
        if (lever != null)
            lever.Disable();
        SetState(3);
        StartCoroutine(ShowPrizeAfterDelay());
    }

    IEnumerator ShowPrizeAfterDelay()
    {
        yield return new WaitForSeconds(PrizeDelay);
        ShowPrize(prize, total, ticketPrice, multiplier);
    }

    void ShowPrize(int shownPrize, int shownTotal, int price, int value)
    {
        if (resultView != null)
            resultView.Show(shownPrize, shownTotal, price, value, OnResultFinished);
        if (lever != null)
            lever.Disable();
        SetState(4);
        if (resultView == null)
            OnResultFinished();
    }

    void OnResultFinished()
    {
        Action finished = resultFinishedCallback;
        resultFinishedCallback = null;
        if (finished != null)
            finished();
    }
}
