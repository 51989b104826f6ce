using KorvaEngine;

// The popup of one reward notice from the login reply; a tap closes it.
public class PanelRewardNotice : PanelBase
{
    public UILabel textLabel;
    public LoginRewardNote note;

    public override void OnOpen(bool firstTime)
    {
        if (textLabel != null && note != null)
            textLabel.text = note.text;
    }

    void OnClick()
    {
        Close();
    }
}
