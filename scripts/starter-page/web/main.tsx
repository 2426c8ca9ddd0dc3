import './styles.css';
import { App } from './App';
import { mountApp } from './mount';

mountApp(App);
