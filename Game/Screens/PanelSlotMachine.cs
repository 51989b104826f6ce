using System;
using System.Collections;
using System.Globalization;
using KorvaEngine;

// The slot machine's screen. It never talks to the server: the phase opens it with a callback
// that takes the spins asked for (1 from the lever, 10 from the ten-spin button), starts each spin
// and hands back the server's result, which the screen plays out (reels stop, the multiplier is
// revealed, the win display shows for its time) before it calls the phase back.
public class PanelSlotMachine : PanelBase
{
    public const string RateKey = "SlotRate";
    public const string MultiplierKey = "SlotMultiplier";
    public const string WinKey = "SlotWin";
    public const float RevealDelay = 1.5f;
    public const float PrizeDelay = 1.0f;

    public GameObject leverButton;
    public GameObject tenSpinButton;
    // The ticket options' check boxes and their ticket types, in list order.
    public UICheckbox[] ticketOptions = new UICheckbox[0];
    public int[] ticketKeys = new int[0];
    public GameObject ticketGroup;
    public GameObject freeSpinBadge;
    public UILabel priceLabel;
    public UILabel multiplierLabel;
    // The win display and how long it stays.
    public GameObject resultView;
    public UILabel resultLabel;
    public float displaySeconds = 2.5f;

    Action<int> eventCallback;
    Action finishedCallback;
    int state;
    int optionInForce = -1;
    float closeTime;
    bool resultShown;

    void Start()
    {
        if (leverButton != null)
            UIEventListener.Get(leverButton).onClick = OnClickButton;
        if (tenSpinButton != null)
            UIEventListener.Get(tenSpinButton).onClick = OnClickButton;
        HideResult(false);
    }

    void OnClickButton(GameObject clicked)
    {
        // The lever and the button answer only while the screen waits for a spin.
        if (state != 0 || eventCallback == null)
            return;
        if (clicked == leverButton)
            eventCallback(1);
        else if (clicked == tenSpinButton)
            eventCallback(10);
    }

    public int GetState() { return state; }

    // The key of the first checked ticket option; -1 when none is checked.
    public int GetSelectedOption()
    {
        for (int i = 0; i < ticketOptions.Length && i < ticketKeys.Length; ++i)
        {
            if (ticketOptions[i] != null && ticketOptions[i].isChecked)
                return ticketKeys[i];
        }
        return -1;
    }

    static int EffectiveOption(int selected)
    {
        return PlayerData.GetInstance().freeSlotSpin ? 0 : selected;
    }

    public void Refresh()
    {
        optionInForce = -1;
        ApplyOption();
    }

    public override void OnUpdate()
    {
        ApplyOption();
        if (resultShown && Time.time >= closeTime)
            HideResult(true);
    }

    void ApplyOption()
    {
        int option = EffectiveOption(GetSelectedOption());
        if (option == optionInForce)
            return;
        optionInForce = option;
        if (priceLabel != null)
            priceLabel.text = SlotMachineInfoManager.GetInstance().GetTicketValue((CommonDefine.SlotMachineTicketType)option)
                .ToString(CultureInfo.InvariantCulture);
    }

    // Ready for a spin: with nothing checked the option of key 1 is checked.
    public void Open(Action<int> onEvent)
    {
        bool free = PlayerData.GetInstance().freeSlotSpin;
        if (ticketGroup != null)
            ticketGroup.SetActive(!free);
        int selected = GetSelectedOption();
        if (selected == -1)
            selected = 1;
        for (int i = 0; i < ticketOptions.Length && i < ticketKeys.Length; ++i)
        {
            if (ticketOptions[i] != null)
                ticketOptions[i].isChecked = ticketKeys[i] == selected;
        }
        PopupController.GetInstance().ClosePopup();
        if (freeSpinBadge != null)
            freeSpinBadge.SetActive(free);
        eventCallback = onEvent;
        StopAllCoroutines();
        SetState(0);
    }

    // The request is out: the reels run until the result comes.
    public void BeginSpin()
    {
        StopAllCoroutines();
        SetState(1);
        PopupController.GetInstance().ShowPopupB();
    }

    // finished runs once, when the win display has closed.
    public void ShowResult(int resultKey, int ticketPrice, int multiplier, int prize, Action finished)
    {
        finishedCallback = finished;
        PopupController.GetInstance().ClosePopup();
        SetState(2);
        StartCoroutine(PlayResult(resultKey, multiplier, prize));
    }

    IEnumerator PlayResult(int resultKey, int multiplier, int prize)
    {
        yield return new WaitForSeconds(RevealDelay);
        if (multiplierLabel != null)
            multiplierLabel.text = Localization.instance.Format(MultiplierKey, multiplier);
        SetState(3);
        yield return new WaitForSeconds(PrizeDelay);
        if (resultView != null)
            resultView.SetActive(true);
        if (resultLabel != null)
            resultLabel.text = Localization.instance.Format(WinKey, prize, (long)prize * multiplier, resultKey);
        resultShown = true;
        closeTime = Time.time + displaySeconds;
        SetState(4);
    }

    void HideResult(bool notify)
    {
        resultShown = false;
        if (resultView != null)
            resultView.SetActive(false);
        if (!notify)
            return;
        Action finished = finishedCallback;
        finishedCallback = null;
        if (finished != null)
            finished();
    }

    void SetState(int value)
    {
        state = value;
        if (leverButton != null && leverButton.collider != null)
            leverButton.collider.enabled = value == 0;
    }
}
