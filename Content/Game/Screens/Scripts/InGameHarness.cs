using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The in-game screens' harness: a game on the level's turn controller between the fixture's
// player and one opponent, driven by fixture steps as the play phases drive it, with the
// overlay, the score board and the result screen under the UI root. It logs what the screens
// harness logs, and every sound effect a screen plays ("harness frame F sound <clip>").
//
// Steps beside the screens harness's: game <opponent id> <opponent name> <local first 0|1>;
// hud.open, hud.close, board.open, board.close, board.replay; turn local|remote (the turn
// changes: a frame starts when the last is complete, then the overlay's turn refresh); roll
// <pins> [g] [f] (the current thrower's roll, g the first mark, f the second); release (the
// local ball left the hand); item <code> (the server confirmed its use); count <code> <n>;
// balance <n> (first currency); status <user id> <value>; question <kind> <item kind> <amount>;
// question.replay; hint.first; hint.throw; config <key> <value> (a configuration table row);
// turnleft <fraction> (that
// fraction of the turn is left); result <winner id> <stake> <match amount> <result amount> (the
// game ends, the result screen opens). Settings: "fill = <path>" logs a sprite's fill amount,
// "colour = <path>" a widget's colour.
public class InGameHarness : ScreenHarness
{
    public InGameHud hud;
    public InGameScoreBoard board;
    public PanelBase resultPanel;

    TurnController turns;
    InGameItemController game;
    readonly Dictionary<AudioClip, bool> soundsPlaying = new Dictionary<AudioClip, bool>();
    readonly List<string> fillsWatched = new List<string>();
    readonly List<string> coloursWatched = new List<string>();
    readonly Dictionary<string, string> lastValues = new Dictionary<string, string>();

    void LogChange(string what, string value)
    {
        string previous;
        if (lastValues.TryGetValue(what, out previous) && previous == value)
            return;
        lastValues[what] = value;
        Debug.Log("harness frame " + Time.frameCount + " " + what + " " + value);
    }

    protected override bool RunExtraStep(string step, string args)
    {
        string[] values = args.Length > 0 ? args.Split(' ') : new string[0];
        switch (step)
        {
            case "game": StartGame(Int(values[0]), values[1], Int(values[2]) != 0); return true;
            case "hud.open": hud.Open(); return true;
            case "hud.close": hud.Close(); return true;
            case "board.open": board.Open(); return true;
            case "board.close": board.Close(); return true;
            case "board.replay": board.Replay(); return true;
            case "turn": Turn(values[0] == "local"); return true;
            case "roll": Roll(Int(values[0]), Array.IndexOf(values, "g") > 0, Array.IndexOf(values, "f") > 0); return true;
            case "release": hud.ResetTurnPanel(); return true;
            case "item": hud.OnItemUsed(Int(values[0])); return true;
            case "count":
            {
                var item = (CommonDefine.InGameItem)Int(values[0]);
                PlayerData player = PlayerData.GetInstance();
                player.AddItemCount(item, Int(values[1]) - player.GetItemCount(item));
                return true;
            }
            case "balance": PlayerData.GetInstance().currency0 = Int(values[0]); return true;
            case "status": turns.FindById(Int(values[0])).SetStatusValue(Int(values[1])); return true;
            case "question":
            {
                var info = new QuestionBoxInfo();
                info.value1 = Int(values[0]);
                info.value2 = Int(values[1]);
                info.amount = long.Parse(values[2], CultureInfo.InvariantCulture);
                hud.ShowQuestionBoxResult(new QuestionBoxReward(1, info));
                return true;
            }
            case "question.replay": hud.RefreshQuestionBoxNotice(); return true;
            case "hint.first": hud.ShowFirstFrameHint(); return true;
            case "hint.throw": hud.ShowThrowHint(); return true;
            case "turnleft":
            {
                float left = float.Parse(values[0], CultureInfo.InvariantCulture);
                game.turnStartTime = Time.realtimeSinceStartup - (1f - left) * GameConfig.GetInstance().TurnTimeSeconds;
                return true;
            }
            case "config": GameConfig.GetInstance().Set(values[0], values[1]); return true;
            case "result": ShowResult(Int(values[0]), long.Parse(values[1], CultureInfo.InvariantCulture),
                                      long.Parse(values[2], CultureInfo.InvariantCulture), long.Parse(values[3], CultureInfo.InvariantCulture));
                return true;
        }
        return false;
    }

    void StartGame(int opponentId, string opponentName, bool localFirst)
    {
        turns = TurnController.Instance;
        game = InGameItemController.GetInstance();
        PlayerData player = PlayerData.GetInstance();
        turns.AddOrUpdatePlayer(false, player.loginId, player.userId, player.level, 0, player.displayName, player.money, "", 1, 1,
                                0, 0, 0, 0, 0, false, "", false, 0, 0);
        turns.AddOrUpdatePlayer(true, opponentName, opponentId, 3, 0, opponentName, 0, "", 1, 1, 0, 0, 0, 0, 0, false, "",
                                false, 0, 0);
        turns.StartGame(localFirst, 0);
        game.BeginGame();
    }

    void Turn(bool local)
    {
        GameSession next = null;
        foreach (GameSession session in turns.TurnOrder)
        {
            if (session.IsLocalPlayerTurn() == local)
                next = session;
        }
        turns.CurrentIndex = turns.TurnOrder.IndexOf(next);
        if (next.GetFrameNumber() == 0 || next.IsCurrentFrameComplete())
            next.StartFrame(10);
        game.BeginTurn();
        hud.RefreshTurnPanel();
        hud.RefreshQuestionBoxNotice();
    }

    void Roll(int pins, bool gutter, bool flagged)
    {
        GameSession thrower = turns.GetCurrentPlayer();
        if (flagged)
            thrower.FlagRoll();
        if (thrower.AddRoll(pins, gutter))
            game.OnRollRecorded(thrower);
        Debug.Log("harness sheet " + thrower.UserId + " " + thrower.Sheet.Describe());
    }

    void ShowResult(int winnerId, long stake, long matchAmount, long resultAmount)
    {
        GameSession local = null;
        foreach (GameSession session in turns.Sessions)
        {
            if (session.IsLocalPlayerTurn())
                local = session;
        }
        game.SetItemValues(stake, matchAmount, 0);
        game.SetResultValue(resultAmount);
        game.EndGame(local != null && local.Sheet != null ? local.Sheet.Total : 0, 0, false, true, winnerId);
        hud.Close();
        board.Close();
        if (resultPanel != null)
            PanelManager.ShowPanel(resultPanel);
    }

    protected override bool ReadSetting(string key, string value)
    {
        if (key == "fill")
            fillsWatched.Add(value);
        else if (key == "colour")
            coloursWatched.Add(value);
        else
            return false;
        return true;
    }

    // Besides the base's lines: watched sprites' fill amounts and widgets' colours when they
    // change, and each sound clip when it starts playing.
    protected new void LateUpdate()
    {
        base.LateUpdate();
        foreach (string path in fillsWatched)
        {
            Transform found = FindBelowPanels(path);
            UISprite sprite = found != null ? found.GetComponent<UISprite>() : null;
            LogChange("fill " + path, sprite != null ? sprite.fillAmount.ToString("0.000", CultureInfo.InvariantCulture) : "none");
        }
        foreach (string path in coloursWatched)
        {
            Transform found = FindBelowPanels(path);
            UIWidget widget = found != null ? found.GetComponent<UIWidget>() : null;
            Color c = widget != null ? widget.color : Color.clear;
            LogChange("colour " + path, widget == null ? "none" : string.Format(CultureInfo.InvariantCulture,
                "{0:0.0000} {1:0.0000} {2:0.0000} {3:0.0000}", c.r, c.g, c.b, c.a));
        }
        foreach (AudioSource source in (AudioSource[])KorvaEngine.Object.FindObjectsOfType(typeof(AudioSource)))
        {
            AudioClip clip = source.clip;
            if (clip == null)
                continue;
            bool playing = source.isPlaying;
            bool was;
            soundsPlaying.TryGetValue(clip, out was);
            if (playing && !was)
                Debug.Log("harness frame " + Time.frameCount + " sound " + clip.name);
            soundsPlaying[clip] = playing;
        }
    }
}
