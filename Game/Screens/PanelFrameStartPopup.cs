using System.Globalization;
using KorvaEngine;

// The popup at the start of a player's frame: "your turn", "last frame" or the opponent's name,
// with the frame number.
public class PanelFrameStartPopup : PanelBase
{
    public GameObject yourTurnObject;
    public GameObject lastFrameObject;
    public GameObject opponentObject;
    public UILabel[] frameLabels = new UILabel[0];
    // Printed as sent: the other player's name is not markup.
    public UILabel nameLabel;

    public virtual void Show(int frameNumber, bool isLocalPlayer, bool isLastFrame, string nickname, string fallbackName)
    {
        SetObject(lastFrameObject, isLastFrame);
        SetObject(yourTurnObject, isLocalPlayer && !isLastFrame);
        SetObject(opponentObject, !isLocalPlayer);
        string number = frameNumber.ToString(CultureInfo.InvariantCulture);
        foreach (UILabel label in frameLabels)
        {
            if (label != null)
                label.text = number;
        }
        if (nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, nickname, fallbackName);
        RewindOpening();
        Open();
    }

    // A popup still opening for the last turn opens this turn's from the start: the running clip
    // would end, and close the popup, early.
    void RewindOpening()
    {
        Animation target = GetAnimationTarget();
        AnimationState state = target != null && !string.IsNullOrEmpty(openClip) ? target[openClip] : null;
        if (state != null)
            state.time = 0f;
    }

    static void SetObject(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
