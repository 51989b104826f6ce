using System.Collections;
using KorvaEngine;

// The overlay over the lane while a game is played, driven by the match and stage play phases: it
// wires the menu chain (menu button, menu popup, quit confirmation), opens the player panel with
// the menu button, opens the menu on the back key while no popup is stacked, plays the sound of a
// used item, shows the first-game hints and, while the other player throws, marks where the
// local player touches the screen. It holds no game logic of its own.
public class InGameHud : GameBehaviour
{
    public const int ItemSoundCodeA = 4;
    public const int ItemSoundCodeB = 5;
    public const int SpecialItemCode = 100;

    // The camera that draws the overlay when not set.
    public Camera touchCamera;
    public InGameMenuPanel menuPopup;
    public InGameMenuPanel quitConfirmation;
    public InGameMenuPanel menuButtonPanel;
    public PanelInGameTurn playerPanel;
    bool opened;
    public PanelBase touchMarker;
    public PanelBase firstFrameHint;
    public PanelThrowHint throwHint;
    public AudioClip itemSound;
    public AudioClip specialItemSound;
    // Layers a touch ray must miss for the marker to appear.
    public int touchLayerMask;

    public void Open()
    {
        // Without a camera of its own the overlay casts touches through the camera that draws it.
        if (touchCamera == null)
            touchCamera = UITools.FindComponentUpwards<Camera>(GetGameObject());
        if (menuPopup != null)
            menuPopup.onAction = OpenQuitConfirmation;
        if (quitConfirmation != null)
            quitConfirmation.onAction = SendQuit;
        if (menuButtonPanel != null)
            menuButtonPanel.onAction = OpenMenu;
        opened = true;
        if (playerPanel != null)
        {
            Debug.Log(name + ": opens its " + playerPanel.GetType().Name);
            playerPanel.Prepare();
            PanelBase[] companions = menuButtonPanel != null ? new PanelBase[] { menuButtonPanel } : null;
            PanelManager.GetInstance().OpenPanel(playerPanel, companions, false);
        }
        else
        {
            Debug.LogError(name + ": the overlay has no player panel");
        }
        StartCoroutine(TouchMarkerLoop());
    }

    public void Close()
    {
        opened = false;
        if (playerPanel != null)
        {
            playerPanel.CloseItemConfirms();
            playerPanel.Close();
        }
        if (menuButtonPanel != null)
            menuButtonPanel.Close();
        if (touchMarker != null)
            touchMarker.CloseImmediately();
        StopAllCoroutines();
    }

    public void RefreshTurnPanel()
    {
        if (playerPanel != null)
            playerPanel.Refresh();
    }

    // Called when the local ball has been released.
    public void ResetTurnPanel()
    {
        if (playerPanel != null)
            playerPanel.RefreshSlots(0);
    }

    public void HideTurnPanelMarker()
    {
        if (playerPanel != null)
            playerPanel.HideTurnMarker();
    }

    // The server confirmed the use of an item: its sound, then the panel's counts.
    public void OnItemUsed(int itemCode)
    {
        AudioClip clip = ItemClip(itemCode);
        SoundManager.PlayOnce(clip);
        if (playerPanel != null)
            playerPanel.OnItemUsed(itemCode);
    }

    // The clip of an item code: 4 and 5 the item sound, 100 the special one, any other none.
    public AudioClip ItemClip(int itemCode)
    {
        if (itemCode == ItemSoundCodeA || itemCode == ItemSoundCodeB)
            return itemSound;
        if (itemCode == SpecialItemCode)
            return specialItemSound;
        return null;
    }

    public void ShowQuestionBoxResult(QuestionBoxReward result)
    {
        if (playerPanel != null)
            playerPanel.ShowQuestionBoxResult(result);
    }

    public void RefreshQuestionBoxNotice()
    {
        if (playerPanel != null)
            playerPanel.RefreshQuestionBoxNotice();
    }

    public void ShowFirstFrameHint()
    {
        if (firstFrameHint != null)
            PanelManager.ShowPanel(firstFrameHint);
    }

    public void ShowThrowHint()
    {
        if (throwHint != null)
            throwHint.ShowAlternate();
        PlayerData.GetInstance().IncrementHintInGame();
    }

    public void OpenMenu()
    {
        if (menuPopup != null)
            PanelManager.ShowPanel(menuPopup);
    }

    public void OpenQuitConfirmation()
    {
        if (quitConfirmation != null)
            PanelManager.ShowPanel(quitConfirmation);
    }

    public void SendQuit()
    {
        ServerConnectionManager.GetInstance().Request3005();
    }

    // The back key belongs to a stacked popup while there is one, and to the game's own screens
    // outside a game in play (the overlay stays active in the lobby); of the match's and the
    // stage's overlays only the one its phase opened takes it.
    void Update()
    {
        if (TouchInput.IsBackKeyDown() && opened && PanelManager.GetLevel() == 0 && InPlay())
            OpenMenu();
    }

    // A scene without phases (the screens' own level) is all game.
    static bool InPlay()
    {
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases == null)
            return true;
        int phase = phases.GetCurrentPhase();
        return phase == (int)CommonDefine.Phase.MatchPlay || phase == (int)CommonDefine.Phase.StagePlay;
    }

    void OnDisable()
    {
        if (playerPanel != null)
            playerPanel.CloseItemConfirms();
    }

    public IEnumerator TouchMarkerLoop()
    {
        while (true)
        {
            yield return 0f;
            if (!TouchInput.AnyTouchBegan())
                continue;
            TurnController turns = TurnController.Instance;
            GameSession thrower = turns != null ? turns.GetCurrentPlayer() : null;
            if (thrower != null && thrower.IsLocalPlayerTurn())
                continue;
            if (touchCamera == null || touchMarker == null)
                continue;
            Vector3 screenPoint = TouchInput.GetTouchPosition();
            Ray ray = touchCamera.ScreenPointToRay(screenPoint);
            if (Physics.Raycast(ray, float.MaxValue, touchLayerMask))
                continue;
            touchMarker.SetPosition(touchCamera.ScreenToWorldPoint(screenPoint));
            touchMarker.Open();
        }
    }
}
