using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The game's phases against tools/GameServer in its game mode: the peer started on a scenario,
    // the local player Alice (user 11, 1000 chips), the connection manager and turn controller, and
    // the phase manager over the phases a fixture places, logged in. The tear-down takes down what
    // the phases made and puts back the state they changed.
    public abstract class ServerPhaseFixture : PanelFixture
    {
        protected const int LocalId = 11;
        internal LocalPeer m_Peer;
        protected PhaseManager m_Phases;
        protected ServerConnectionManager m_Server;
        protected TurnController m_Turns;

        [TearDown]
        public void ClosePeer()
        {
            CloseUiScene();
            // The phases asked for the scenery loader and the request queue, which made their own
            // objects that outlive scenes.
            foreach (Type made in new[] { typeof(StageSceneLoader), typeof(WWWManager) })
            {
                var component = (Component)KorvaEngine.Object.FindObjectOfType(made);
                if (component != null)
                    KorvaEngine.Object.DestroyImmediate(component.gameObject);
            }
            if (m_Peer != null)
                m_Peer.Dispose();
            m_Peer = null;
            PlayerData.Discard();
            GameModeState.GetInstance().mode = 0;
            StageSelection.GetInstance().frameCount = 10;
            PutBackPhaseState();
        }

        // What a fixture's own phases changed beyond the shared state.
        protected virtual void PutBackPhaseState() { }

        protected void StartPeer(string folderPrefix, string scenarioJson)
        {
            string folder = Path.Combine(Path.GetTempPath(), folderPrefix + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            string scenario = Path.Combine(folder, "scenario.json");
            File.WriteAllText(scenario, scenarioJson);
            m_Peer = new LocalPeer("GameServer/game_server.py", "--game \"" + scenario + "\" --calls-log {folder}/calls.log");
            Directory.Delete(folder, true);
        }

        // The scenarios' account "alice".
        protected static PlayerData SetUpLocalPlayer()
        {
            PlayerData.Discard();
            PlayerData player = PlayerData.GetInstance();
            player.loginId = "alice";
            player.userId = LocalId;
            player.displayName = "Alice";
            player.money = 1000;
            return player;
        }

        // The connection manager and turn controller; the fixture then places its phases.
        protected void MakeServerAndTurns()
        {
            m_Server = Make("server connection").AddComponent<ServerConnectionManager>();
            m_Turns = Make("turns").AddComponent<TurnController>();
        }

        // The phase manager over the phases placed, then the login to the peer.
        protected void StartPhasesAndLogIn()
        {
            GameObject managerObject = Make("phases");
            managerObject.SetActive(false);
            m_Phases = managerObject.AddComponent<PhaseManager>();
            m_Phases.phaseSettings = new PhaseSetting[0];
            managerObject.SetActive(true);
            RunFrame(FrameSeconds);
            m_Server.Connect("127.0.0.1", (ushort)m_Peer.Port);
            RunFramesUntil(m_Server.IsLoggedIn, "the login");
        }

        protected List<string> Requests(int number)
        {
            return m_Peer.Lines("calls.log").Where(line => line.Contains("\"rmi\": " + number + ",")).ToList();
        }

        protected int Phase() { return m_Phases.GetCurrentPhase(); }
    }
}
