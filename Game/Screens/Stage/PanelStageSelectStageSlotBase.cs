using System;
using KorvaEngine;

// A slot of the stage-select screen: the stage row it shows and the screen's choice callback.
public abstract class PanelStageSelectStageSlotBase : GameBehaviour
{
    public StageInfo stageInfo;
    public Action<StageInfo> onSelect;

    // Re-evaluates what the slot shows.
    public abstract void Refresh();
    // Fills the slot once its row is set.
    protected abstract void OnSetup();

    public void Setup(StageInfo row, Action<StageInfo> select)
    {
        stageInfo = row;
        onSelect = select;
        OnSetup();
    }

    public StageInfo GetStageInfo() { return stageInfo; }

    protected bool flipped;

    public bool IsFlipped() { return flipped; }

    // Both faces show while the card turns; once its clip has ended the face turned away hides.
    protected void Flip(Animation flipAnimation, string clip, GameObject backFace, GameObject frontFace, bool toBack)
    {
        if (flipAnimation != null && !string.IsNullOrEmpty(clip))
            flipAnimation.Play(clip);
        if (backFace != null)
            backFace.SetActive(true);
        if (frontFace != null)
            frontFace.SetActive(true);
        flipped = toBack;
    }

    protected void CleanUpFlip(Animation flipAnimation, GameObject backFace, GameObject frontFace)
    {
        if (flipAnimation != null && flipAnimation.isPlaying)
            return;
        if (flipped && frontFace != null && frontFace.activeSelf)
            frontFace.SetActive(false);
        if (!flipped && backFace != null && backFace.activeSelf)
            backFace.SetActive(false);
    }

    // Hands the row to the screen, which enters it.
    public void Select()
    {
        if (onSelect != null)
            onSelect(stageInfo);
    }
}
