using System.Collections.Generic;
using KorvaEngine;

// Congratulates on a new grade: the old and the new grade with their icons, a fanfare followed
// by the new grade's clip, and the share block. The popup controller opens it when the grade grows.
public class PanelGradeUpSharePopup : PanelSharePopupBase
{
    public const string TitleKey = "GradeUpTitle";
    public const string SubtitleKey = "GradeUpSubtitle";
    public const string OldGradeFormatKey = "GradeUpOld";
    public const string NewGradeFormatKey = "GradeUpNew";
    public const string ShareFormatKey = "GradeUpShare";
    public const string OwnRequestKey = "GradeUpRequest";
    public const string UnlockedStageKey = "GradeUpStage";

    public UILabel titleLabel;
    public UILabel subtitleLabel;
    public UILabel oldGradeLabel;
    public UISprite oldGradeIcon;
    public UILabel newGradeLabel;
    public UISprite newGradeIcon;
    public UILabel unlockedStageLabel;
    public AudioClip fanfareClip;
    // Indexed by grade.
    public AudioClip[] stepClips = new AudioClip[0];

    readonly Queue<AudioClip> clipQueue = new Queue<AudioClip>();
    int oldStep;
    int newStep;

    public int OldStep { get { return oldStep; } }
    public int NewStep { get { return newStep; } }

    public void SetGrades(int oldGrade, int newGrade)
    {
        oldStep = oldGrade;
        newStep = newGrade;
        StageInfo stage = StageInfoManager.GetInstance().FindStage(AccountInfoManager.GetInstance().GetUnlockedStageId(newGrade));
        SetText(unlockedStageLabel, Localization.instance.Format(UnlockedStageKey, stage != null ? stage.name : ""));
    }

    protected override string ShareText()
    {
        string grade = AccountInfoManager.GetInstance().GetGradeName(PlayerData.GetInstance().GetGrade());
        return Localization.instance.Format(ShareFormatKey, grade);
    }

    protected override string RequestTextKey() { return OwnRequestKey; }

    // Linking here goes on to the daily invitation popup.
    protected override void RequestFriendsWhenNotLinked()
    {
        SocialRequests.RequestFriends(ok =>
        {
            if (ok)
                PopupController.GetInstance().ShowDailyPopup();
        });
    }

    public override void OnOpen(bool firstTime)
    {
        PopupController popups = PopupController.FindExisting();
        if (popups != null && popups.gradeUpPopup == this)
            SetGrades(popups.GetGradeUpOld(), popups.GetGradeUpNew());
        RegisterShareButtons();
        Localization texts = Localization.instance;
        AccountInfoManager grades = AccountInfoManager.GetInstance();
        SetText(titleLabel, texts.Get(TitleKey));
        SetText(subtitleLabel, texts.Get(SubtitleKey));
        SetText(oldGradeLabel, texts.Format(OldGradeFormatKey, grades.GetGradeName((CommonDefine.UserGrade)oldStep)));
        SetText(newGradeLabel, texts.Format(NewGradeFormatKey, grades.GetGradeName((CommonDefine.UserGrade)newStep)));
        SetIcon(oldGradeIcon, oldStep);
        SetIcon(newGradeIcon, newStep);
        clipQueue.Clear();
        SoundManager sounds = SoundManager.GetInstance();
        if (fanfareClip != null)
        {
            if (sounds != null)
                sounds.PlayEffect(fanfareClip);
            clipQueue.Enqueue(fanfareClip);
        }
        if (stepClips != null && newStep >= 0 && newStep < stepClips.Length && stepClips[newStep] != null)
            clipQueue.Enqueue(stepClips[newStep]);
        else
            Debug.LogWarning(name + ": grade " + newStep + " has no clip; the fanfare plays alone");
        OpenShareBlock();
    }

    // The fanfare, then the new grade's clip once it has ended.
    public override void OnUpdate()
    {
        base.OnUpdate();
        SoundManager sounds = SoundManager.GetInstance();
        if (clipQueue.Count == 0 || sounds == null || sounds.IsPlaying(clipQueue.Peek()))
            return;
        clipQueue.Dequeue();
        if (clipQueue.Count > 0)
            sounds.PlayEffect(clipQueue.Peek());
    }

    public static void SetIcon(UISprite icon, int grade)
    {
        if (icon != null)
            icon.spriteName = AccountInfoManager.GetGradeIconName(grade);
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text ?? "";
    }
}
