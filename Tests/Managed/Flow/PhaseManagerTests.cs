using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // A phase that logs its steps into the test's shared log, and may change the phase from its
    // entry.
    public abstract class LoggingPhase : PhaseBase
    {
        public static readonly List<string> log = new List<string>();
        public int changeOnEnter = -1;

        public override void OnPhaseInit() { log.Add(GetType().Name + " init active=" + gameObject.activeSelf); }
        public override void OnPhaseExit() { log.Add(GetType().Name + " exit"); }

        public override void OnPhaseEnter()
        {
            log.Add(GetType().Name + " enter " + GetEnterCount());
            int change = changeOnEnter;
            changeOnEnter = -1;
            if (change >= 0)
                PhaseManager.GetInstance().ChangePhase(change);
        }
    }

    // Phase classes of the manager's names in a namespace of their own.
    public class BootPhase : LoggingPhase { }
    public class LobbyPhase : LoggingPhase { }
    public class StagePlayPhase : LoggingPhase { }

    // The phase manager over test phases, with music clips on the sound manager and background
    // panels.
    [TestFixture]
    public class PhaseManagerTests : PanelFixture
    {
        AudioClip m_BootMusic;
        AudioClip m_LobbyMusic;
        PhaseManager m_Manager;
        SoundManager m_Sound;
        BootPhase m_Boot;
        LobbyPhase m_Lobby;
        StagePlayPhase m_Play;
        GameObject m_InGame;

        static AudioClip Tone(string name)
        {
            AudioClip clip = AudioClip.CreateUserClip(name, 44100, 1, 44100, false, false);
            var samples = new float[44100];
            for (int i = 0; i < samples.Length; ++i)
                samples[i] = 0.5f * Mathf.Sin(i * 0.05f);
            clip.SetData(samples, 0);
            return clip;
        }

        static PhaseSetting Setting(int phaseId, AudioClip music, PanelBase background)
        {
            var setting = new PhaseSetting();
            setting.phaseId = phaseId;
            setting.music = music;
            setting.background = background;
            return setting;
        }

        // The manager's start registers and enters boot; the sound manager wakes first.
        void StartManager(params PhaseSetting[] settings)
        {
            m_Sound = Make("sound").AddComponent<SoundManager>();
            m_Boot = Make("boot").AddComponent<BootPhase>();
            m_Lobby = Make("lobby").AddComponent<LobbyPhase>();
            m_Play = Make("play").AddComponent<StagePlayPhase>();
            m_InGame = Make("lane");
            GameObject managerObject = Make("phases");
            managerObject.SetActive(false);
            m_Manager = managerObject.AddComponent<PhaseManager>();
            m_Manager.phaseSettings = settings;
            m_Manager.inGameRoot = m_InGame;
            managerObject.SetActive(true);
            LoggingPhase.log.Clear();
            RunFrame(FrameSeconds);
        }

        [Test]
        public void StartUpRegistersInitialisesAndEntersBoot()
        {
            StartManager();
            Assert.AreSame(m_Manager, PhaseManager.GetInstance());
            Assert.AreEqual("BootPhase init active=False; LobbyPhase init active=False; StagePlayPhase init active=False; BootPhase enter 1",
                            string.Join("; ", LoggingPhase.log.ToArray()));
            Assert.AreEqual(0, m_Manager.GetCurrentPhase());
            Assert.AreEqual(-1, m_Manager.GetPreviousPhase());
            Assert.IsTrue(m_Boot.gameObject.activeSelf && m_Boot.IsActive());
            Assert.IsFalse(m_Lobby.gameObject.activeSelf);
            Assert.IsFalse(m_InGame.activeSelf);
            Assert.IsNull(m_Manager.GetPhase(1), "no start phase in the scene");
            Assert.AreSame(m_Play, m_Manager.GetPhase(8));
        }

        [Test]
        public void AChangeLeavesBeforeItEntersAndClosesThePanels()
        {
            StartManager();
            LoggingPanel panel = Panel("screen", null, false);
            PanelManager.OpenPanel(panel);
            LoggingPhase.log.Clear();
            m_Manager.ChangePhase(8);
            Assert.AreEqual("BootPhase exit; StagePlayPhase enter 1", string.Join("; ", LoggingPhase.log.ToArray()));
            Assert.IsFalse(m_Boot.gameObject.activeSelf || m_Boot.IsActive());
            Assert.IsFalse(panel.gameObject.activeSelf);
            Assert.IsTrue(m_InGame.activeSelf, "phase 8 is in game");
            Assert.AreEqual(0, m_Manager.GetPreviousPhase());
            m_Manager.ChangePhase(8);
            Assert.AreEqual(2, m_Manager.GetCurrentEnterCount(), "the same phase is left and entered again");
        }

        [Test]
        public void OpeningTheReturnToTitlePanelChangesToTheTitlePhase()
        {
            StartManager();
            LoggingPanel template = Panel("return", null, false);
            GameObject root = template.gameObject;
            Object.DestroyImmediate(template);
            PanelReturnToTitle panel = root.AddComponent<PanelReturnToTitle>();
            LoggingPhase.log.Clear();
            PanelManager.OpenPanel(panel);
            Assert.AreEqual(2, m_Manager.GetCurrentPhase());
            Assert.AreEqual(0, m_Manager.GetPreviousPhase());
            Assert.AreEqual("BootPhase exit", string.Join("; ", LoggingPhase.log.ToArray()));
        }

        [TestCase(3, false)]
        [TestCase(4, true)]
        [TestCase(9, true)]
        [TestCase(10, false)]
        [TestCase(0, false)]
        public void InGamePhasesAreFourToNine(int id, bool inGame)
        {
            StartManager();
            Assert.AreEqual(inGame, m_Manager.IsInGamePhase(id));
        }

        [Test]
        public void OneClipInTwoPhasesPlaysOnAndAPhaseWithoutMusicStopsIt()
        {
            m_BootMusic = Keep(Tone("boot music"));
            StartManager(Setting(0, m_BootMusic, null), Setting(3, m_BootMusic, null), Setting(8, null, null));
            Assert.IsTrue(m_Sound.IsPlaying(m_BootMusic));
            AudioSource source;
            m_Sound.GetSource(m_BootMusic, out source);
            RunFrame(0.25f);
            float position = source.time;
            Assert.Greater(position, 0f);
            m_Manager.ChangePhase(3);
            RunFrame(FrameSeconds);
            Assert.IsTrue(m_Sound.IsPlaying(m_BootMusic));
            Assert.GreaterOrEqual(source.time, position, "played on, not restarted");
            m_Manager.ChangePhase(8);
            RunFrame(FrameSeconds);
            Assert.IsFalse(m_Sound.IsPlaying(m_BootMusic));
        }

        // The stage scenery's loop plays through match ready, play and result, whatever phase music
        // starts or stops around it, and stops when the lobby comes back.
        [Test]
        public void TheSceneryMusicPlaysThroughTheMatchPhasesBesideTheirOwnMusic()
        {
            m_LobbyMusic = Keep(Tone("lobby music"));
            AudioClip matchMusic = Keep(Tone("match music"));
            AudioClip resultMusic = Keep(Tone("result music"));
            AudioClip sceneryMusic = Keep(Tone("scenery music"));
            StageScenery scenery = Make("lane_wood").AddComponent<StageScenery>();
            scenery.Music = sceneryMusic;
            StartManager(Setting(3, m_LobbyMusic, null), Setting(4, matchMusic, null), Setting(5, matchMusic, null),
                         Setting(6, resultMusic, null));
            Make("scenery loader").AddComponent<StageSceneLoader>();
            // phase, its own music, whether the scenery's plays
            object[][] steps = { new object[] { 3, m_LobbyMusic, false }, new object[] { 4, matchMusic, true },
                                 new object[] { 5, matchMusic, true }, new object[] { 6, resultMusic, true },
                                 new object[] { 3, m_LobbyMusic, false } };
            foreach (object[] step in steps)
            {
                m_Manager.ChangePhase((int)step[0]);
                RunFrame(FrameSeconds);
                string what = "phase " + step[0];
                Assert.IsTrue(m_Sound.IsPlaying((AudioClip)step[1]), what + ": its own music");
                Assert.AreEqual((bool)step[2], m_Sound.IsPlaying(sceneryMusic), what + ": the scenery's music");
            }
        }

        [Test]
        public void AChangeNestedInAnEntryEndsWithTheInnerPhasesMusicAndBackground()
        {
            m_BootMusic = Keep(Tone("boot music"));
            m_LobbyMusic = Keep(Tone("lobby music"));
            AudioClip playMusic = Keep(Tone("play music"));
            LoggingPanel lobbyBack = Panel("lobby background", null, false);
            LoggingPanel playBack = Panel("play background", null, false);
            StartManager(Setting(0, m_BootMusic, null), Setting(3, m_LobbyMusic, lobbyBack), Setting(8, playMusic, playBack));
            m_Play.changeOnEnter = 3;
            LoggingPhase.log.Clear();
            m_Manager.ChangePhase(8);
            RunFrame(FrameSeconds);
            Assert.AreEqual("BootPhase exit; StagePlayPhase enter 1; StagePlayPhase exit; LobbyPhase enter 1",
                            string.Join("; ", LoggingPhase.log.ToArray()));
            Assert.AreEqual(3, m_Manager.GetCurrentPhase());
            Assert.AreEqual(8, m_Manager.GetPreviousPhase());
            Assert.IsTrue(m_Sound.IsPlaying(m_LobbyMusic), "the inner phase's music");
            Assert.IsFalse(m_Sound.IsPlaying(playMusic), "not the stale phase's");
            Assert.IsFalse(m_Sound.IsPlaying(m_BootMusic));
            Assert.IsTrue(lobbyBack.gameObject.activeSelf, "the inner phase's background");
            Assert.IsFalse(playBack.gameObject.activeSelf);
            Assert.IsFalse(m_InGame.activeSelf, "the lobby is no in-game phase");
        }

        [Test]
        public void PausingKeepsTheMusicsPositionOnlyWhileMusicPlays()
        {
            StartManager(Setting(3, null, null));
            m_Manager.PauseMusic(true);
            m_Manager.PauseMusic(false);
            m_LobbyMusic = Keep(Tone("lobby music"));
            m_Manager.phaseSettings = new[] { Setting(3, m_LobbyMusic, null), Setting(4, m_LobbyMusic, null) };
            m_Manager.ChangePhase(3);
            RunFrame(0.25f);
            AudioSource source;
            m_Sound.GetSource(m_LobbyMusic, out source);
            m_Manager.PauseMusic(true);
            float position = source.time;
            Assert.Greater(position, 0f);
            RunFrame(0.25f);
            RunFrame(0.25f);
            Assert.IsFalse(m_Sound.IsPlaying(m_LobbyMusic), "paused, not silenced");
            Assert.AreEqual(position, source.time, 1e-3f, "the position is kept while paused");
            // Paused twice, one resume plays it on; the same music in the next phase stays paused.
            m_Manager.PauseMusic(true);
            m_Manager.ChangePhase(4);
            RunFrame(FrameSeconds);
            Assert.IsFalse(m_Sound.IsPlaying(m_LobbyMusic));
            m_Manager.PauseMusic(false);
            RunFrame(FrameSeconds);
            Assert.IsTrue(m_Sound.IsPlaying(m_LobbyMusic));
            Assert.GreaterOrEqual(source.time, position);
            Assert.Less(source.time, position + 0.2f, "played on from where it stood, not from the pause's length later");
        }

        // A phase with other music while the phase music is paused: the new music plays, and the
        // resume does not start the paused one beside it.
        [Test]
        public void AnotherPhasesMusicEndsThePause()
        {
            m_LobbyMusic = Keep(Tone("lobby music"));
            AudioClip matchMusic = Keep(Tone("match music"));
            StartManager(Setting(3, m_LobbyMusic, null), Setting(4, matchMusic, null));
            m_Manager.ChangePhase(3);
            RunFrame(FrameSeconds);
            m_Manager.PauseMusic(true);
            m_Manager.ChangePhase(4);
            RunFrame(FrameSeconds);
            m_Manager.PauseMusic(false);
            RunFrame(FrameSeconds);
            Assert.IsTrue(m_Sound.IsPlaying(matchMusic));
            Assert.IsFalse(m_Sound.IsPlaying(m_LobbyMusic));
        }
    }
}
