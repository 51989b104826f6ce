using System.Globalization;
using KorvaEngine;

// The local player's score of the last game.
public class PanelInGameScorePopup : PanelBase
{
    public UILabel scoreLabel;

    public override void OnOpen(bool firstTime)
    {
        InGameItemController game = InGameItemController.GetInstance();
        int score = game != null ? game.GetLocalScore() : 0;
        if (scoreLabel != null)
            scoreLabel.text = score.ToString(CultureInfo.InvariantCulture);
    }
}
